#pragma once
#include <string>

namespace client {

// Installs the toolkit's own translation (its standard buttons and dialogs) for a language's
// two-letter code, where the system has one, in place of the one installed before. English,
// or a code that names nothing (a language file without one), installs none. Returns the
// code of the translation in force, empty for none. Both programs call it with the code of
// the language file they apply.
std::string InstallQtTranslation(const std::string& code);
// The code of the toolkit's translation in force, empty for none.
std::string QtTranslationInForce();

} // namespace client
