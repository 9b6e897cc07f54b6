// The task editor's controls: names, captions, defaults, and where they lie (twips; controls on
// a tab relative to the tab control).
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "frmAlerterTask.h"
#include "ui/Twips.h"

namespace qz7::alerter {

namespace {

// The client area in twips, 1440 to the inch: at 96 dots per inch 15 twips make a pixel, giving
// 511 by 318 pixels.
constexpr int kTaskClientWidth = 7665;
constexpr int kTaskClientHeight = 4770;

// A read-only box shown grey, as boxes the user cannot type into look.
void makeGrey(QLineEdit* box) {
    QPalette palette = box->palette();
    // The grey is taken from the box's own palette, so it follows the desktop's colours.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
}

}  // namespace

// A page's index is the order of these calls, which the tab constants in the dialog's other code
// rely on.
QWidget* frmAlerterTask::addPage(const char* name, const char* caption) {
    auto* page = new QWidget(SSTab1);
    page->setObjectName(QLatin1String(name));
    SSTab1->addTab(page, QString::fromUtf8(caption));
    return page;
}

// Puts a control on its page and remembers the place wanted for it. Controls made this way are
// moved by placeOnTabs at each show; one created without it would keep its first geometry. The
// widget comes back with its own type, ready for its member.
template <typename Widget>
Widget* frmAlerterTask::onTab(QWidget* page, Widget* widget, const char* name, int left, int top, int width,
                              int height) {
    widget->setParent(page);
    widget->setObjectName(QLatin1String(name));
    const QRect place = ui::twipsRect(left, top, width, height, *this);
    widget->setGeometry(place);  // corrected by placeOnTabs once the tab control is laid out
    tabPlaces_.emplace_back(widget, place);
    return widget;
}

// The text is set 30 twips lower than the given top, so a label and its box can share one number:
// with 480, the label spans 510 to 750 beside a box spanning 480 to 765.
void frmAlerterTask::addLabel(QWidget* page, const char* name, const char* caption, int left, int top, int width) {
    onTab(page, new QLabel(QString::fromUtf8(caption)), name, left, top + 30, width, 240);
}

void frmAlerterTask::createControls() {
    setFixedSize(ui::twipsToPixels(QSize(kTaskClientWidth, kTaskClientHeight), *this));
    // The places were laid out for an 8-point font; a larger one would cut the captions.
    QFont designFont = font();
    // The font is set before the controls exist, so the size hint asked of Check1 further down is
    // measured with it.
    designFont.setPointSize(8);
    setFont(designFont);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The tab control ends at 3975 twips, which leaves the strip below it for the number box and
    // the buttons at 4200.
    SSTab1->setGeometry(ui::twipsRect(0, 0, 7695, 3975, *this));
    // Even empty, this page must stay: it takes index 0, which the constructor disables, and keeps
    // the login page at 1.
    addPage("tabCommand", "Command");  // holds no controls
    QWidget* login = addPage("tabLogin", "ZEB Login");
    QWidget* options = addPage("tabOptions", "Options");

    // "ZEB Login"
    addLabel(login, "lblCompany", "Company Name:", 60, 480, 1360);
    Text5 = onTab(login, new QLineEdit, "Text5", 1440, 480, 615, 285);
    Text5->setReadOnly(true);
    makeGrey(Text5);
    // Neighbours overlap by 15 twips, so their borders meet without a gap: Text5 ends at 1440 +
    // 615 = 2055 and Text4 starts at 2040. The branch row is built the same way.
    Text4 = onTab(login, new QLineEdit, "Text4", 2040, 480, 5175, 285);
    Text4->setReadOnly(true);
    Command4 = onTab(login, new QPushButton(QStringLiteral("...")), "Command4", 7200, 480, 255, 285);
    addLabel(login, "lblBranch", "Branch Code:", 60, 840, 1360);
    Text6 = onTab(login, new QLineEdit, "Text6", 1440, 840, 1575, 285);
    Text7 = onTab(login, new QLineEdit, "Text7", 3000, 840, 4215, 285);
    Text7->setReadOnly(true);
    Command7 = onTab(login, new QPushButton(QStringLiteral("...")), "Command7", 7200, 840, 255, 285);
    // It has no action: shown unavailable rather than as a button that does nothing.
    Command7->setEnabled(false);
    Command7->setToolTip(QStringLiteral("Type the branch code in the box."));
    addLabel(login, "lblUserName", "ZEB Username:", 60, 1200, 1360);
    Text14 = onTab(login, new QLineEdit, "Text14", 1440, 1200, 1575, 285);
    addLabel(login, "lblPassword", "ZEB Password:", 60, 1560, 1360);
    Text1 = onTab(login, new QLineEdit, "Text1", 1440, 1560, 1575, 285);
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // '*'
    Shape1 = onTab(login, new QFrame, "Shape1", 720, 2520, 6135, 735);
    Shape1->setFrameShape(QFrame::Box);
    // Lies inside the frame Shape1, and is created after it so that it is stacked on top.
    Label14 = onTab(login, new QLabel(QStringLiteral("Task Events will authorize by your Administrator ")), "Label14",
                    1290, 2760, 5010, 240);

    // "Options"
    addLabel(options, "lblEvery", "Every:", 120, 480, 1440);
    // The texts given to the option boxes are the defaults of a new task; FillData replaces them
    // for a stored one.
    Text12 = onTab(options, new QLineEdit(QStringLiteral("1")), "Text12", 1650, 480, 735, 285);
    addLabel(options, "lblEveryUnit", "Minute.", 2460, 480, 900);
    addLabel(options, "lblBottom", "Bottom Space:", 120, 840, 1500);
    // 450 twips are 30 pixels at 96 dots per inch, and the 30 twips of the right space are 2.
    Text2 = onTab(options, new QLineEdit(QStringLiteral("450")), "Text2", 1665, 840, 735, 285);
    addLabel(options, "lblRight", "Right Space:", 2520, 840, 1250);
    Text8 = onTab(options, new QLineEdit(QStringLiteral("30")), "Text8", 3810, 840, 735, 285);
    addLabel(options, "lblAutohide", "Auto hide:", 120, 1200, 1500);
    // A tenth of a minute, so 6 seconds.
    Text3 = onTab(options, new QLineEdit(QStringLiteral("0.1")), "Text3", 1665, 1200, 735, 285);
    addLabel(options, "lblAutohideUnit", "Minute.", 2460, 1200, 900);
    Check1 = onTab(options, new QCheckBox(QStringLiteral("Show Only When Event Change")), "Check1", 1680, 1560, 2775,
                   255);
    // Its caption is never cut, whatever the font.
    Check1->resize(qMax(Check1->width(), Check1->sizeHint().width()), Check1->height());
    // The widened size must also go into the remembered place, or placeOnTabs would shrink the box
    // again. back() is the entry of Check1 only until the next control is added, so this line has
    // to stay ahead of the labels below.
    tabPlaces_.back().second.setWidth(Check1->width());
    addLabel(options, "lblLastRun", "Last Checked:", 120, 1920, 1500);
    Text15 = onTab(options, new QLineEdit, "Text15", 1680, 1920, 2520, 285);
    addLabel(options, "lblRunCount", "checked Count:", 120, 2280, 1500);
    Text16 = onTab(options, new QLineEdit, "Text16", 1680, 2280, 720, 285);
    // Both boxes only display: entries does not read them, and a save sets the two columns itself.
    for (QLineEdit* box : {Text15, Text16}) {
        box->setReadOnly(true);
        makeGrey(box);
    }

    // Below the tab control.
    Text13 = new QLineEdit(this);
    Text13->setObjectName(QStringLiteral("Text13"));
    Text13->setGeometry(ui::twipsRect(120, 4200, 615, 285, *this));
    // The user cannot type a number; it comes from whoever opens the editor or from a save. As a
    // child of the dialog, the box needs no entry in tabPlaces_.
    Text13->setReadOnly(true);
    makeGrey(Text13);
    Command1 = new QPushButton(QStringLiteral("Save/Reset"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(ui::twipsRect(2040, 4200, 1695, 375, *this));
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(ui::twipsRect(3960, 4200, 1695, 375, *this));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed in a text
    // box could have saved or closed.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
}

// Places are given relative to the tab control; a page starts below the tab row.
void frmAlerterTask::placeOnTabs() {
    for (const auto& [widget, place] : tabPlaces_) {
        const QWidget* page = widget->parentWidget();
        // Subtracts the page's origin within the tab control. With a page starting at (1, 24), a
        // box wanted at (96, 32) goes to (95, 8) on the page. The remembered places are not
        // altered, so repeated shows do not make the controls drift.
        widget->setGeometry(place.translated(-page->mapTo(SSTab1, QPoint(0, 0))));
    }
}

}  // namespace qz7::alerter
