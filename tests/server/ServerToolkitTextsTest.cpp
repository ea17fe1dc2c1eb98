// The toolkit's own texts in the server (the Yes and No of a question box) follow the
// server's language file, whose "Language code" names the toolkit's translation.
#include "ServerFixture.h"
#include "platform/TextFile.h"
#include "settings/QtTranslation.h"
#include "support/ToolkitTexts.h"

namespace {

class ServerToolkitTexts : public ServerFixture {
protected:
    void choose(const char* file) {
        server::TForm7& languages = *server::AppForms().Form7;
        languages.FormActivate();
        for (int r = 0; r < languages.StringGrid1->rowCount(); ++r)
            if (languages.StringGrid1->item(r, 1)->text() == file) languages.StringGrid1->setCurrentCell(r, 0);
        languages.BitBtn3Click();
        ASSERT_EQ(server::AppSettings().LngFilePath, file);
    }
};

} // namespace

TEST_F(ServerToolkitTexts, AQuestionBoxSpeaksTheLanguageTheServerStartsInAndFollowsItsChoice) {
    server::ServerSettings s;
    server::ApplyDefaults(s);
    s.Surname = "robot";
    s.NetPassword = "pw";
    s.ServerPort = FreePort();
    s.LngFilePath = "mvtserver16_francais.lng";
    std::string settings;
    for (const std::string& line : server::SettingsLines(s)) settings += line + "\r\n";
    // A French file written before the code was given: the toolkit's texts stay English.
    const auto french = platform::ReadLines(std::string(MORVATEL_SOURCE_DIR "/data/univers/mvtserver16_francais.lng"));
    ASSERT_TRUE(french);
    std::string withoutCode;
    for (const std::string& line : *french)
        if (line.rfind("Language code=", 0) != 0) withoutCode += line + "\r\n";
    folder.write("univers/ancien.lng", withoutCode);
    StartServer(settings);

    EXPECT_EQ(QuestionBoxButtons(), (QStringList{"Non", "Oui"})) << "is qt6-translations-l10n installed?";
    EXPECT_EQ(client::QtTranslationInForce(), "fr");
    choose("mvtserver16_english.lng");
    EXPECT_EQ(QuestionBoxButtons(), (QStringList{"No", "Yes"}));
    EXPECT_EQ(client::QtTranslationInForce(), "");
    choose("mvtserver16_francais.lng");
    EXPECT_EQ(QuestionBoxButtons(), (QStringList{"Non", "Oui"}));
    choose("ancien.lng");
    EXPECT_EQ(server::Srv("Game"), "Partie");
    EXPECT_EQ(QuestionBoxButtons(), (QStringList{"No", "Yes"}));
    EXPECT_EQ(client::QtTranslationInForce(), "");
}
