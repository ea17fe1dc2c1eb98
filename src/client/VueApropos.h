#pragma once
#include "sharedwin/AboutBox.h"

namespace client {

// "A propos de MORVATEL": the program's name and version; the maker's name opens the
// maker's page in the embedded browser.
class TForm2 : public AboutBox {
    Q_OBJECT
public:
    static constexpr const char* Version = "3.0.3";
    explicit TForm2(QWidget* mainWindow);
    void FormCreate();
    void Label5Click() override;

    QLabel *Label2, *Label3, *Label8;
};

} // namespace client
