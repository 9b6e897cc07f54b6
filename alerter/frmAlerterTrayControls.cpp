// The main window's controls and menus: names, captions, initial states, and where they lie.
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

#include "frmAlerterTray.h"
#include "ui/NamedWidget.h"
#include "ui/Twips.h"

namespace qz7::alerter {

namespace {

using ui::named;

// Client area and control places in twips, as the window is designed.
constexpr int kTrayClientWidth = 10440;
constexpr int kTrayClientHeight = 6105;

// The task list's columns: header and width in twips.
const struct {
    const char* header;
    int width;
} kTaskColumns[] = {
    {"ID", 1000},          {"Company Name", 1800}, {"DTSID", 1000},     {"Command Name", 1440},
    {"Command Name2", 300}, {"Command Code", 300},  {"User Name", 1200}, {"Schedule", 4000},
};

}  // namespace

void frmAlerterTray::createControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    client->setFixedSize(ui::twipsToPixels(QSize(kTrayClientWidth, kTrayClientHeight), *client));
    setCentralWidget(client);

    Label1 = named(new QLabel(QStringLiteral("Select a service and press button below"), client), "Label1");
    Label1->setGeometry(ui::twipsRect(120, 150, 5000, 300, *client));
    lblSelect = named(new QLabel(QStringLiteral("Service Display Name"), client), "lblSelect");
    lblSelect->setGeometry(ui::twipsRect(5280, 150, 5040, 300, *client));

    ListView1 = named(new QTreeWidget(client), "ListView1");
    ListView1->setGeometry(ui::twipsRect(0, 600, 10455, 4335, *client));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setColumnCount(int(std::size(kTaskColumns)));
    ListView1->header()->setMinimumSectionSize(0);
    QStringList headers;
    for (const auto& column : kTaskColumns) headers << QString::fromUtf8(column.header);
    ListView1->setHeaderLabels(headers);
    for (int i = 0; i < int(std::size(kTaskColumns)); ++i)
        ListView1->header()->resizeSection(i, ui::twipsToPixelsX(kTaskColumns[i].width, *client));

    const struct {
        QPushButton* frmAlerterTray::*member;
        const char* name;
        const char* caption;
        int left;
    } buttons[] = {
        {&frmAlerterTray::cmdAdd, "cmdAdd", "Add New Task", 120},
        {&frmAlerterTray::cmdEdit, "cmdEdit", "Edit Task", 1920},
        {&frmAlerterTray::cmdRemove, "cmdRemove", "Remove Task", 3720},
        {&frmAlerterTray::Command1, "Command1", "Run Now", 5520},
        {&frmAlerterTray::Command2, "Command2", "Close", 8640},
    };
    for (const auto& spec : buttons) {
        auto* button = named(new QPushButton(QString::fromUtf8(spec.caption), client), spec.name);
        button->setGeometry(ui::twipsRect(spec.left, 5220, 1680, 495, *client));
        this->*spec.member = button;
    }

    // imgIcon(5) holds the tray icon's picture; it is never shown itself.
    imgIcon_5 = named(new QLabel(client), "imgIcon_5");
    imgIcon_5->setPixmap(QPixmap(QStringLiteral(":/alerter/icons/imgIcon.png")));
    imgIcon_5->setGeometry(0, 0, 32, 32);
    imgIcon_5->hide();
    setWindowIcon(imgIcon_5->pixmap());

    Timer1 = parts_.clock.createTimer();
    Timer1->setInterval(5000);
}

void frmAlerterTray::createMenus() {
    struct Item {
        QAction* frmAlerterTray::*member;
        const char* name;
        const char* caption;  // "-": a separator
        bool visible;
        void (frmAlerterTray::*action)();  // nullptr: choosing the item does nothing
    };
    struct Menu {
        QMenu* frmAlerterTray::*member;
        const char* name;
        const char* caption;
        bool inMenuBar;
        std::vector<Item> items;
    };
    const Menu menus[] = {
        {&frmAlerterTray::mnuFile,
         "mnuFile",
         "&Action",
         true,
         {{&frmAlerterTray::mnuFileClose, "mnuFileClose", "&Hide", true, &frmAlerterTray::hideByUser},
          {&frmAlerterTray::mnuconfig, "mnuconfig", "&Config...", false, nullptr},
          {&frmAlerterTray::mnuFileAbout, "mnuFileAbout", "&About...", true, &frmAlerterTray::showAbout},
          {&frmAlerterTray::mnuFileSep10, "mnuFileSep10", "-", true, nullptr},
          {&frmAlerterTray::mnuFileExit, "mnuFileExit", "E&xit", true, &frmAlerterTray::exitProgram}}},
        {&frmAlerterTray::mnuPopup,
         "mnuPopup",
         "Popup",
         false,
         {{&frmAlerterTray::mnuPopupOpen, "mnuPopupOpen", "&Open", true, &frmAlerterTray::ShowMain},
          {&frmAlerterTray::mnuPopupAbout, "mnuPopupAbout", "&About...", true, &frmAlerterTray::showAbout},
          {&frmAlerterTray::mnuPopupSep10, "mnuPopupSep10", "-", true, nullptr},
          {&frmAlerterTray::mnuPopupExit, "mnuPopupExit", "E&xit", true, &frmAlerterTray::exitProgram}}},
    };

    for (const Menu& spec : menus) {
        auto* menu = named(new QMenu(QString::fromUtf8(spec.caption), this), spec.name);
        if (spec.inMenuBar) menuBar()->addMenu(menu);
        this->*spec.member = menu;
        for (const Item& item : spec.items) {
            QAction* action = qstrcmp(item.caption, "-") == 0 ? menu->addSeparator()
                                                               : menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QLatin1String(item.name));
            action->setVisible(item.visible);
            this->*item.member = action;
            if (item.action) connect(action, &QAction::triggered, this, item.action);
        }
    }
    mnuPopup->setDefaultAction(mnuPopupOpen);
}

}  // namespace qz7::alerter
