// The main window's controls and menus: names, captions, initial states, and where they lie.
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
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

// The columns the list never fills (the command columns) stay collapsed.
constexpr int kEmptyTaskColumns[] = {3, 4, 5};
// A company name longer than this is cut, and whole in its tool tip.
constexpr int kWidestTaskColumn = 260;

}  // namespace

void frmAlerterTray::createControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    client->setMinimumSize(ui::twipsToPixels(QSize(kTrayClientWidth, kTrayClientHeight), *client));
    setCentralWidget(client);

    Label1 = named(new QLabel(QStringLiteral("Select a service and press button below"), client), "Label1");
    Label1->setGeometry(ui::twipsRect(120, 150, 5000, 300, *client));
    lblSelectCaption = named(new QLabel(QStringLiteral("Selected task:"), client), "lblSelectCaption");
    lblSelectCaption->setGeometry(ui::twipsRect(5280, 150, 1400, 300, *client));
    lblSelectCaption->hide();
    lblSelect = named(new QLabel(QStringLiteral("Service Display Name"), client), "lblSelect");
    lblSelect->setGeometry(ui::twipsRect(6720, 150, 3600, 300, *client));

    ListView1 = named(new QTreeWidget(client), "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setColumnCount(int(std::size(kTaskColumns)));
    ListView1->header()->setMinimumSectionSize(0);
    QStringList headers;
    for (const auto& column : kTaskColumns) headers << QString::fromUtf8(column.header);
    ListView1->setHeaderLabels(headers);
    for (int i = 0; i < int(std::size(kTaskColumns)); ++i)
        ListView1->header()->resizeSection(i, ui::twipsToPixelsX(kTaskColumns[i].width, *client));
    for (int column : kEmptyTaskColumns) ListView1->setColumnHidden(column, true);
    fitColumns();

    const struct {
        QPushButton* frmAlerterTray::*member;
        const char* name;
        const char* caption;
        int left;  // twips
        bool followsRightEdge;
    } buttons[] = {
        {&frmAlerterTray::cmdAdd, "cmdAdd", "Add New Task", 120, false},
        {&frmAlerterTray::cmdEdit, "cmdEdit", "Edit Task", 1920, false},
        {&frmAlerterTray::cmdRemove, "cmdRemove", "Remove Task", 3720, false},
        {&frmAlerterTray::Command1, "Command1", "Run Now", 5520, false},
        {&frmAlerterTray::Command2, "Command2", "Close", 8640, true},
    };
    for (const auto& spec : buttons) {
        auto* button = named(new QPushButton(QString::fromUtf8(spec.caption), client), spec.name);
        this->*spec.member = button;
        buttonPlaces_.push_back({button, spec.left, spec.followsRightEdge});
    }
    placeControls();

    // imgIcon(5) holds the tray icon's picture; it is never shown itself.
    imgIcon_5 = named(new QLabel(client), "imgIcon_5");
    imgIcon_5->setPixmap(QPixmap(QStringLiteral(":/alerter/icons/imgIcon.png")));
    imgIcon_5->setGeometry(0, 0, 32, 32);
    imgIcon_5->hide();
    setWindowIcon(imgIcon_5->pixmap());

    // The line where Run Now and a desktop without a notification area report.
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    Timer1 = parts_.clock.createTimer();
    Timer1->setInterval(5000);
}

void frmAlerterTray::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeControls();
}

void frmAlerterTray::placeControls() {
    const QWidget& client = *centralWidget();
    const QSize design = ui::twipsToPixels(QSize(kTrayClientWidth, kTrayClientHeight), client);
    const QSize grown = (client.size() - design).expandedTo(QSize(0, 0));
    ListView1->setGeometry(ui::twipsRect(0, 600, 10455, 4335, client).adjusted(0, 0, grown.width(), grown.height()));
    for (const ButtonPlace& place : buttonPlaces_) {
        const QRect designed = ui::twipsRect(place.left, 5220, 1680, 495, client);
        place.button->setGeometry(designed.translated(place.followsRightEdge ? grown.width() : 0, grown.height()));
    }
}

void frmAlerterTray::fitColumns() {
    QHeaderView& header = *ListView1->header();
    const QAbstractItemView& view = *ListView1;  // where the column's size hint is public
    const int last = ListView1->columnCount() - 1;
    for (int column = 0; column < last; ++column) {
        if (ListView1->isColumnHidden(column)) continue;
        const int needed = qMax(header.sectionSizeHint(column), view.sizeHintForColumn(column));
        header.resizeSection(column, qMin(needed, kWidestTaskColumn));
    }
    header.setStretchLastSection(true);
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
