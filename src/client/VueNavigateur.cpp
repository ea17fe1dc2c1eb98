#include "client/VueNavigateur.h"

#include <QApplication>
#include <QCloseEvent>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "sharedwin/Captions.h"
#include "client/Forms.h"
#include "client/PageAddress.h"
#include "client/PageCommands.h"
#include "sharedwin/QtColors.h"
#include "client/UiText.h"
#include "client/Vuesc.h"
#include "platform/MessageBox.h"

namespace client {
namespace {

// WB's page: tells the window how each main-frame navigation starts.
class BrowserPage : public QWebEnginePage {
public:
    explicit BrowserPage(TForm15* window) : QWebEnginePage(window->WB), window_(window) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (isMainFrame) window_->WBBeforeNavigate(startOf(type), url);
        return true;
    }

private:
    static NavigationTrust::Start startOf(NavigationType type) {
        using Start = NavigationTrust::Start;
        switch (type) {
        case NavigationTypeTyped: return Start::Program;  // only Go loads an address
        case NavigationTypeRedirect: return Start::Redirect;
        case NavigationTypeReload: return Start::Reload;
        case NavigationTypeBackForward: return Start::History;
        default: return Start::Page;
        }
    }
    TForm15* window_;
};

} // namespace

TForm15::TForm15(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool) {
    setObjectName("TForm15");
    SetCaption(this, "Web Browser");
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    layout->addWidget(bar);
    auto button = [&](const char* name, const char* hint, void (TForm15::*handler)()) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        SetCaption(b, hint);
        SetHint(b, hint);
        connect(b, &QToolButton::clicked, this, handler);
        bar->addWidget(b);
        return b;
    };
    BTN_1_BACK = button("BTN_1_BACK", "Back", &TForm15::BTN_1_BACKClick);
    BTN_1_FORWARD = button("BTN_1_FORWARD", "Forward", &TForm15::BTN_1_FORWARDClick);
    BTN_1_STOP = button("BTN_1_STOP", "Stop", &TForm15::BTN_1_STOPClick);
    BTN_1_REFRESH = button("BTN_1_REFRESH", "Refresh", &TForm15::BTN_1_REFRESHClick);
    BTN_1_HOME = button("BTN_1_HOME", "Home", &TForm15::BTN_1_HOMEClick);

    WB = new QWebEngineView(this);
    WB->setObjectName("WB");
    WB->setPage(new BrowserPage(this));
    layout->addWidget(WB, 1);
    connect(WB, &QWebEngineView::loadProgress, this, [this](int) { WBProgressChange(); });
    connect(WB, &QWebEngineView::titleChanged, this, [this](const QString&) { WBProgressChange(); });
    connect(WB, &QWebEngineView::loadFinished, this, [this](bool ok) { WBDocumentComplete(ok); });
}

void TForm15::Go(const std::string& address) {
    const QUrl url = PageRequestUrl(address);
    QString error;
    if (!url.isValid()) error = url.errorString();
    else if (url.scheme() != "http" && url.scheme() != "https") error = "not a web address";
    if (!error.isEmpty()) {
        QApplication::beep();
        // Callers go on after Go (a lobby check, a download): the box waits until they are done.
        platform::ShowMessageLater(this, Ui("Unable to navigate to ") + address + ". " + S(error) + ".",
                                   platform::SiteCaption);
        return;
    }
    WB->load(url);
}

// At either end of the history these do nothing.
void TForm15::BTN_1_BACKClick() { WB->back(); }
void TForm15::BTN_1_FORWARDClick() { WB->forward(); }
void TForm15::BTN_1_STOPClick() { WB->stop(); }
void TForm15::BTN_1_REFRESHClick() { WB->reload(); }

void TForm15::BTN_1_HOMEClick() {
    if (TForm1* main = AppForms().Form1) Go(main->BrowserHomeUrl);
}

namespace {
bool ofSite(const QUrl& url) {
    const TForm1* main = AppForms().Form1;
    return main && FromSite(url, main->WebPagesBaseUrl);
}
} // namespace

void TForm15::WBBeforeNavigate(NavigationTrust::Start start, const QUrl& url) { Trust.Requested(start, ofSite(url)); }

void TForm15::WBDocumentComplete(bool ok) {
    Trust.Loaded(ok, ofSite(WB->url()));
    TitleArmed = true;
    // The engine may give no progress event after the document has loaded: its title is
    // examined now as well.
    WBProgressChange();
}

void TForm15::WBProgressChange() {
    // Only the site's own pages, reached from the program or from the site, command the
    // program; any other page, whatever its title, is only shown (and its title is not
    // examined again until a page has loaded).
    if (!Trust.DocumentTrusted() || !ofSite(WB->url())) {
        TitleArmed = false;
        return;
    }
    RunTitleCommand(S(WB->title()), TitleArmed, *this);
}

void TForm15::closeEvent(QCloseEvent* event) {
    if (TForm1* main = AppForms().Form1) main->Web1->setChecked(false);
    event->accept();
}

} // namespace client
