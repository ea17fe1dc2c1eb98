#pragma once
#include <string>

// The client's user-visible texts are keyed by their English wording; the language file
// supplies the translation. Until a language is applied the key is the text.
namespace client {

const std::string& Ui(const std::string& key);

// Installs the toolkit's own translation (its standard buttons and dialogs) for the code the
// language in force gives, where the system has one, and removes the one of the previous
// language. Returns the code of the translation in force, empty for none (English).
std::string ApplyQtTranslation();
// The code of the toolkit's translation in force, empty for none.
std::string QtTranslationInForce();

} // namespace client
