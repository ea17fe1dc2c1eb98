#pragma once
#include <string>

#include "settings/QtTranslation.h"

// The client's user-visible texts are keyed by their English wording; the language file
// supplies the translation. Until a language is applied the key is the text.
namespace client {

const std::string& Ui(const std::string& key);

// Installs the toolkit's own translation for the code the language in force gives
// (InstallQtTranslation). Returns the code of the translation in force, empty for none.
std::string ApplyQtTranslation();

} // namespace client
