#include "client/VueApropos.h"

#include "client/Forms.h"
#include "client/Vuesc.h"
#include "client/WindowHooks.h"
#include "sharedwin/Captions.h"

namespace client {

TForm2::TForm2(QWidget* mainWindow) : AboutBox(mainWindow) {
    SetCaption(this, "About", "...");
    auto* title = new QLabel("MORVATEL", this);
    QFont big = title->font();
    big.setPointSize(22);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label3 = new QLabel("3D", this);
    Label3->setObjectName("Label3");
    Label8 = new QLabel(this);
    Label8->setObjectName("Label8");
    Label5->setStyleSheet("color: blue;");
    for (QLabel* l : {Label2, Label3, Label8, Label5}) l->setAlignment(Qt::AlignCenter);
    Lines->addWidget(title);
    Lines->addWidget(Label2);
    Lines->addWidget(Label3);
    Lines->addWidget(Label8);
    Lines->addWidget(Label5);
    FormCreate();
}

void TForm2::FormCreate() {
    Label2->setText(QString("Dominoes ") + Version);
    Label8->setText(QString("MORVATEL Dominoes ") + Version);
}

void TForm2::Label5Click() {
    // The maker's page opens in the embedded browser, which is online only once the site's
    // banner has arrived (the home page item is enabled then).
    TForm1* main = AppForms().Form1;
    if (!main || !main->VOREKGAMESHomePage1->isEnabled()) return;
    close();  // the page opens beside the main window, which the box holds modal
    OpenWebPage(12);
}

} // namespace client
