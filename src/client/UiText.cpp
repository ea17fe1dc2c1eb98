#include "client/UiText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cctype>
#include <memory>

#include "platform/Latin1.h"
#include "settings/Language.h"

namespace client {

// The translation in force, or the key itself while no language is applied.
const std::string& Ui(const std::string& key) { return LanguageText(key); }

namespace {
struct QtTranslation {
    std::string code;  // the code of the translation installed, empty for none
    std::unique_ptr<QTranslator> translator;
};
QtTranslation& Installed() {
    static QtTranslation installed;
    return installed;
}
} // namespace

std::string ApplyQtTranslation() {
    QtTranslation& installed = Installed();
    std::string code = LanguageText(LanguageCodeKey);
    // A two-letter code, or none: the key itself (a file without the entry) names nothing.
    if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])))
        code.clear();
    if (code == installed.code && (code.empty() || installed.translator)) return installed.code;
    if (installed.translator) QCoreApplication::removeTranslator(installed.translator.get());
    installed.translator.reset();
    installed.code.clear();
    if (code.empty() || code == "en" || !QCoreApplication::instance()) return installed.code;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load("qtbase_" + QString::fromLatin1(code.c_str()),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return installed.code;  // not installed: the toolkit's own texts stay English
    QCoreApplication::installTranslator(translator.get());
    installed.translator = std::move(translator);
    installed.code = code;
    return installed.code;
}

std::string QtTranslationInForce() { return Installed().code; }

} // namespace client
