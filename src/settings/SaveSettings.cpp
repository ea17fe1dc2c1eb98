#include "Settings.h"

#include "Language.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace client {
namespace {
constexpr const char* FailedSaveBox = "settings not saved";
} // namespace

bool SaveSettings(QObject* context) {
    if (SaveIniFile()) return true;
    const std::string name = platform::FileNamePart(AppSettings().IniFilePath);
    // The text is looked up when the box opens: a language chosen meanwhile speaks.
    platform::ShowMessageOnceLater(
        context, FailedSaveBox,
        [name] { return LanguageText("The settings file could not be written.") + "\n" + name; },
        platform::SiteCaption);
    return false;
}

void AfterSettingsTold(std::function<void()> then) { platform::AfterMessageOnce(FailedSaveBox, std::move(then)); }

} // namespace client
