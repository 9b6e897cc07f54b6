/*
 * Builds the About window in code and pages through its four texts. The constructor creates the
 * controls, fills the page frames and then sizes everything; after that PS is the only state that
 * changes. The buttons set PS and call ShowPS, while showing or activating the window calls ShowPS
 * with PS as it stands.
 */
#include "frmAbout.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AlerterIdentity.h"
#include "ui/NamedWidget.h"
#include "ui/Twips.h"

namespace qz7::alerter {

using ui::actionButton;
using ui::named;

namespace {

// Outer size and page places in twips, as the window is designed.
constexpr int kWidth = 7905;
constexpr int kHeight = 6240;
// The pages end at 1080 + 4200 = 5280 twips, 180 above the buttons at 5460.
constexpr int kPageTop = 1080;
constexpr int kPageHeight = 4200;
// Goes with the size of Picture1, the limit 3 in the button handlers and the cases of
// aboutPageText; change them together.
constexpr int kPageCount = 4;

}  // namespace

frmAbout::frmAbout(QString programFolder, QWidget* parent)
    : QDialog(parent), programFolder_(std::move(programFolder)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Program"));
    // CustomizeWindowHint drops the default title bar buttons, so only the hints listed here
    // apply: no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The order matters: fillPages lays its labels into the frames that createControls makes, and
    // Form_Load places those frames.
    createControls();
    fillPages();
    Form_Load();
}

void frmAbout::createControls() {
    Image1 = named(new QLabel(this), QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/alerter/icons/imgIcon.png")).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setGeometry(ui::twipsRect(120, 120, 840, 840, *this));

    Label1 = named(new QLabel(kApplicationTitle, this), QStringLiteral("Label1"));
    QFont titleFont = Label1->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    Label1->setGeometry(ui::twipsRect(1140, 120, 6600, 480, *this));
    Label2 = named(new QLabel(QStringLiteral("Alerts from the ERP, in the notification area"), this),
                   QStringLiteral("Label2"));
    Label2->setGeometry(ui::twipsRect(1140, 600, 6600, 360, *this));

    for (int index = 0; index < kPageCount; ++index) {
        auto* page = named(new QFrame(this), QStringLiteral("Picture1_%1").arg(index));
        page->setFrameShape(QFrame::StyledPanel);
        Picture1[index] = page;
    }

    // Each entry names the field that receives the button and the handler for its click, so one
    // loop can create, place, connect and store them all.
    const struct {
        QPushButton* frmAbout::*member;
        const char* name;
        const char* caption;
        int left;
        int width;
        void (frmAbout::*click)();
    } buttons[] = {
        {&frmAbout::cmdBack, "cmdBack", "<", 120, 615, &frmAbout::cmdBack_Click},
        {&frmAbout::cndNext, "cndNext", ">", 795, 615, &frmAbout::cndNext_Click},
        {&frmAbout::Command1, "Command1", "&Donate", 4860, 1335, &frmAbout::Command1_Click},
        {&frmAbout::cmdCancel, "cmdCancel", "&Close", 6330, 1335, &frmAbout::cmdCancel_Click},
    };
    for (const auto& spec : buttons) {
        auto* button = actionButton(spec.caption, spec.name, this);
        button->setGeometry(ui::twipsRect(spec.left, 5460, spec.width, 435, *this));
        connect(button, &QPushButton::clicked, this, spec.click);
        this->*spec.member = button;
    }
    // Enter presses Close unless another button has the focus.
    cmdCancel->setDefault(true);
}

void frmAbout::fillPages() {
    for (int index = 0; index < kPageCount; ++index) {
        // Created without a parent; adding it to the layout below hands it to the page frame,
        // which then deletes it.
        auto* text = named(new QLabel(aboutPageText(index, programFolder_)), QStringLiteral("lblPage_%1").arg(index));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* layout = new QVBoxLayout(Picture1[index]);
        const QSize margin = ui::twipsToPixels(QSize(240, 180), *this);
        layout->setContentsMargins(margin.width(), margin.height(), margin.width(), 0);
        layout->addWidget(text);
    }
}

void frmAbout::Form_Load() {
    for (QFrame* page : Picture1) page->hide();
    // The window manager's frame comes around this size.
    setFixedSize(ui::twipsToPixels(QSize(kWidth, kHeight), *this));
    // All pages share one rectangle, so at most one may be visible at a time.
    for (QFrame* page : Picture1) page->setGeometry(ui::twipsRect(0, kPageTop, kWidth, kPageHeight, *this));
    PS = 0;
}

void frmAbout::ShowPS() {
    for (QFrame* page : Picture1) page->hide();
    Picture1[PS]->show();
}

void frmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmAbout::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event also comes when the window loses activation; only gaining it shows the page again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmAbout::cndNext_Click() {
    PS = PS + 1;
    // Wraps from the last page to the first: 3 becomes 4, then 0.
    if (PS > 3) PS = 0;
    ShowPS();
}

void frmAbout::cmdBack_Click() {
    PS = PS - 1;
    // Wraps the other way: 0 becomes -1, then 3. PS has to stay a signed type for this test.
    if (PS < 0) PS = 3;
    ShowPS();
}

void frmAbout::Command1_Click() {
    // Jumps straight to the help text, whichever page is shown.
    PS = 3;
    ShowPS();
}

void frmAbout::cmdCancel_Click() {
    close();
}

}  // namespace qz7::alerter
