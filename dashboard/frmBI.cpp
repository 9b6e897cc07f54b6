#include "frmBI.h"

#include <QResizeEvent>
#include <algorithm>

#include "ui/Twips.h"

namespace qz7::dashboard {

namespace {

// Design sizes: the browser sits under the buttons, the window around it.
constexpr int kBrowserTop = 360;
constexpr int kBrowserWidth = 10215;
constexpr int kBrowserHeight = 6015;
constexpr int kWindowWidth = 10230;
constexpr int kWindowHeight = 6360;
constexpr int kLabelLeft = 7800;
constexpr int kLabelTop = 60;
constexpr int kLabelWidth = 2175;
constexpr int kLabelHeight = 255;

}  // namespace

frmBI::frmBI(QWidget* browserWidget, Browser& browser, const QString& programFolder, QWidget* parent)
    : QWidget(parent), WebBrowser1(browserWidget), logic_(browser, programFolder) {
    setObjectName(QStringLiteral("frmBI"));
    setWindowTitle(QStringLiteral("BI Dashboard (Alpha Test, please note BI Licensed not include in ERP Licensed)"));
    // The captions were fitted to the buttons in an 8 point face.
    QFont face = font();
    face.setPointSize(8);
    setFont(face);
    placeControls();
    logic_.load();
}

void frmBI::placeControls() {
    const struct {
        const char* name;
        QPushButton* frmBI::*member;
    } members[] = {{"Command1", &frmBI::Command1}, {"Command2", &frmBI::Command2}, {"Command3", &frmBI::Command3},
                   {"Command4", &frmBI::Command4}, {"Command5", &frmBI::Command5}, {"Command6", &frmBI::Command6},
                   {"Command7", &frmBI::Command7}};
    for (const DocumentButton& entry : documentButtons()) {
        auto* button = new QPushButton(QString::fromUtf8(entry.caption), this);
        const QString name = QLatin1String(entry.name);
        button->setObjectName(name);
        button->setGeometry(ui::twipsRect(entry.left, 0, entry.width, kButtonHeightTwips, *this));
        connect(button, &QPushButton::clicked, this, [this, name] { logic_.click(name); });
        for (const auto& m : members)
            if (name == QLatin1String(m.name)) this->*m.member = button;
    }

    Label1 = new QLabel(QStringLiteral("Require Flash Player install"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: black"));
    // Never narrower than the design width, and wide enough for the note in the face at hand.
    QRect label = ui::twipsRect(kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight, *this);
    label.setWidth(std::max(label.width(), Label1->sizeHint().width()));
    Label1->setGeometry(label);

    WebBrowser1->setParent(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(ui::twipsRect(0, kBrowserTop, kBrowserWidth, kBrowserHeight, *this));

    resize(ui::twipsToPixels(QSize(kWindowWidth, kWindowHeight), *this));
}

void frmBI::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resizeBrowser();
}

// The window's outer size, frame and title bar included, as the sizing rule wants it.
void frmBI::resizeBrowser() {
    const QSize outer = frameGeometry().size();
    logic_.resize(ui::pixelsToTwipsX(outer.width(), *this), ui::pixelsToTwipsY(outer.height(), *this));
}

}  // namespace qz7::dashboard
