// The client's main block: one running copy, every window, then the event loop. The browser
// engine is a module beside the program, loaded once the main window has painted.
#include <QApplication>
#include <QScreen>

#include "client/BrowserEngineAsan.h"
#include "client/ClientApp.h"
#include "client/Vuesc.h"
#include "client/WebModule.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    client::InstallMessageBoxes();
    std::unique_ptr<QLockFile> lock;
    switch (client::TakeSingleCopyGuard(lock)) {
    case client::SingleCopy::OtherCopy: return 0;  // another copy runs: end silently, with no window
    case client::SingleCopy::Failed: return 1;     // told why
    case client::SingleCopy::Taken: break;
    }
    QApplication::setApplicationName("Morvatel Dominoes 3D 1.0");
#ifndef MORVATEL_WITHOUT_WEB_ENGINE
    client::SetWebModulePath(QCoreApplication::applicationDirPath() + "/" + client::WebModuleFileName);
#endif
    QWidget* main = client::CreateClientWindows();
    // Sized to the screen first, so that it fills it even without a window manager.
    if (QScreen* screen = QGuiApplication::primaryScreen()) main->resize(screen->availableGeometry().size());
    main->showMaximized();
    const int rc = app.exec();
    client::DestroyClientWindows();
    return rc;
}
