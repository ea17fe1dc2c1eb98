#include "settings/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cctype>
#include <memory>

namespace client {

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

std::string InstallQtTranslation(const std::string& wanted) {
    QtTranslation& installed = Installed();
    std::string code = wanted;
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
