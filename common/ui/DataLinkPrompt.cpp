/*
 * Builds the dialog that turns a provider and a few text boxes into a connection text. The
 * constructor adds one form row per field, and each change of provider runs providerChosen, which
 * shows the rows that provider uses and hides the rest. Hidden boxes keep their contents: fields()
 * reads them too, and dataLinkText picks out what belongs to the provider. OK passes through
 * accept, which stays open on an empty source box; ask then fetches the text through answer after
 * exec has returned. Test Connection composes the same text but leaves the dialog open.
 */
#include "DataLinkPrompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Prompts.h"
#include "db/Open.h"

namespace qz7::ui {

namespace {

using Field = DataLinkField;
using Provider = DataLinkProvider;

// providerChosen walks this list to show or hide rows, so a field left out here would stay visible
// for every provider.
const QVector<Field>& allFields() {
    static const QVector<Field> fields{Field::File, Field::Server,   Field::Port, Field::Database,
                                       Field::User, Field::Password, Field::Dsn};
    return fields;
}

// The port each server listens on unless told otherwise, shown as a hint in the empty port box.
QString defaultPort(Provider provider) {
    switch (provider) {
        case Provider::PostgreSql:
            return QStringLiteral("5432");
        case Provider::MySql:
            return QStringLiteral("3306");
        case Provider::Firebird:
            return QStringLiteral("3050");
        case Provider::SqlServer:
            return QStringLiteral("1433");
        case Provider::File:
        case Provider::Odbc:
            break;
    }
    // An empty hint for a file or DSN also wipes the one the previous provider left in the port
    // box.
    return QString();
}

// The busy pointer for as long as a connection attempt lasts, also when it throws.
class BusyCursor {
public:
    // Qt stacks override cursors, so each push here needs exactly one restore, which the
    // destructor gives.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore twice and pop a cursor that it never pushed.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

// Keeps a reference to prompts, which therefore has to outlive the dialog.
DataLinkPrompt::DataLinkPrompt(Prompts& prompts, const QString& programTitle, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("DataLinkPrompt"));
    setWindowTitle(programTitle.isEmpty()
                       ? QStringLiteral("Data Link Properties")
                       : QStringLiteral("Data Link Properties - ") + programTitle);
    setMinimumWidth(480);

    // Has to exist before the first addBox call, which adds its row here; the dialog takes the
    // form over with addLayout below.
    form_ = new QFormLayout;
    cboProvider_ = new QComboBox(this);
    cboProvider_->setObjectName(QStringLiteral("cboProvider"));
    // The enum value travels as item data, so fields() and setFields do not depend on positions in
    // the list.
    for (Provider provider : dataLinkProviders())
        cboProvider_->addItem(dataLinkProviderName(provider), static_cast<int>(provider));
    form_->addRow(QStringLiteral("&Provider:"), cboProvider_);

    auto* fileRow = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    // addBox puts the whole fileRow into the form; the box itself enters the row's layout further
    // down, ahead of its button.
    txtFile_ =
        addBox(Field::File, QStringLiteral("txtFile"), QStringLiteral("Database &file:"), fileRow);
    cmdBrowse_ = new QPushButton(QStringLiteral("..."), fileRow);
    cmdBrowse_->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse_->setToolTip(QStringLiteral("Choose the database file"));
    cmdBrowse_->setMaximumWidth(cmdBrowse_->fontMetrics().horizontalAdvance(cmdBrowse_->text()) +
                                24);
    fileLayout->addWidget(txtFile_, 1);
    fileLayout->addWidget(cmdBrowse_);

    txtServer_ = addBox(Field::Server, QStringLiteral("txtServer"), QStringLiteral("&Server:"));
    txtPort_ = addBox(Field::Port, QStringLiteral("txtPort"), QStringLiteral("P&ort:"));
    // The range applies to a typed number; the box may also stay empty, which leaves the port out
    // of the text.
    txtPort_->setValidator(new QIntValidator(1, 65535, txtPort_));
    txtDatabase_ =
        addBox(Field::Database, QStringLiteral("txtDatabase"), QStringLiteral("&Database:"));
    txtDsn_ = addBox(Field::Dsn, QStringLiteral("txtDsn"), QStringLiteral("Data &source (DSN):"));
    txtUser_ = addBox(Field::User, QStringLiteral("txtUser"), QStringLiteral("&User name:"));
    txtPassword_ =
        addBox(Field::Password, QStringLiteral("txtPassword"), QStringLiteral("Pass&word:"));
    txtPassword_->setEchoMode(QLineEdit::Password);

    cmdTest_ = new QPushButton(QStringLiteral("&Test Connection"), this);
    cmdTest_->setObjectName(QStringLiteral("cmdTest"));
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdTest_);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Connected after the list is filled: adding the first item already changes the current index,
    // and providerChosen would then read boxes that do not exist yet.
    connect(cboProvider_, &QComboBox::currentIndexChanged, this, &DataLinkPrompt::providerChosen);
    connect(cmdBrowse_, &QPushButton::clicked, this, &DataLinkPrompt::browseFile);
    connect(cmdTest_, &QPushButton::clicked, this, &DataLinkPrompt::testConnection);
    // accept is virtual, so this runs DataLinkPrompt::accept with its check, not the plain QDialog
    // one.
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The first selection was made before the signal was connected, so the rows are fitted to it
    // here.
    providerChosen();
}

QLineEdit* DataLinkPrompt::addBox(DataLinkField field, const QString& objectName,
                                  const QString& label, QWidget* row) {
    auto* box = new QLineEdit(row ? row : this);
    box->setObjectName(objectName);
    form_->addRow(label, row ? row : box);
    // A box inside a row with its button still answers its label's Alt key.
    if (auto* caption = qobject_cast<QLabel*>(form_->labelForField(row ? row : box)))
        caption->setBuddy(box);
    // The form knows the file row by its container, not by the box inside, so labelForField and
    // setRowVisible need this widget.
    rows_.insert(static_cast<int>(field), row ? row : box);
    return box;
}

QLineEdit* DataLinkPrompt::box(DataLinkField field) const {
    switch (field) {
        case Field::File:
            return txtFile_;
        case Field::Server:
            return txtServer_;
        case Field::Port:
            return txtPort_;
        case Field::Database:
            return txtDatabase_;
        case Field::User:
            return txtUser_;
        case Field::Password:
            return txtPassword_;
        case Field::Dsn:
            return txtDsn_;
    }
    return txtFile_;
}

// Checks just the one field that names the data source; an empty user, password or port passes.
// For PostgreSQL with a blank server the label "&Server:" becomes "Server", and the message reads
// "Server is empty: the connection text needs it."
void DataLinkPrompt::accept() {
    QLineEdit* source = box(dataLinkSourceField(fields().provider));
    if (source->text().trimmed().isEmpty()) {
        QString caption = QStringLiteral("the box");
        // Reading the label at this moment picks up the provider's own wording: providerChosen has
        // made it "Database file" for Firebird.
        if (auto* label = qobject_cast<QLabel*>(form_->labelForField(rows_.value(
                static_cast<int>(dataLinkSourceField(fields().provider))))))
            caption = label->text().remove(u'&').chopped(1);  // without its colon
        prompts_.message(QStringLiteral("%1 is empty: the connection text needs it.").arg(caption),
                         Prompts::Icon::Warning);
        source->setFocus();
        // Leaving without QDialog::accept keeps the dialog open and its result unaccepted, so
        // answer still gives nothing.
        return;
    }
    QDialog::accept();
}

std::optional<QString> DataLinkPrompt::ask(Prompts& prompts, const QString& programTitle,
                                           QWidget* parent) {
    DataLinkPrompt dialog(prompts, programTitle, parent);
    // exec returns after OK, Cancel or closing alike; answer tells them apart by the result it
    // leaves behind.
    dialog.exec();
    return dialog.answer();
}

DataLinkFields DataLinkPrompt::fields() const {
    DataLinkFields fields;
    // Without a current item the data is invalid and toInt gives 0, which is Provider::File.
    fields.provider = static_cast<Provider>(cboProvider_->currentData().toInt());
    fields.file = txtFile_->text();
    fields.server = txtServer_->text();
    fields.port = txtPort_->text();
    fields.database = txtDatabase_->text();
    fields.user = txtUser_->text();
    fields.password = txtPassword_->text();
    fields.dsn = txtDsn_->text();
    return fields;
}

void DataLinkPrompt::setFields(const DataLinkFields& fields) {
    // A changed index runs providerChosen through the signal, so the rows follow by themselves;
    // with the same provider they already fit.
    cboProvider_->setCurrentIndex(cboProvider_->findData(static_cast<int>(fields.provider)));
    txtFile_->setText(fields.file);
    txtServer_->setText(fields.server);
    txtPort_->setText(fields.port);
    txtDatabase_->setText(fields.database);
    txtUser_->setText(fields.user);
    txtPassword_->setText(fields.password);
    txtDsn_->setText(fields.dsn);
}

std::optional<QString> DataLinkPrompt::answer() const {
    // The result is not Accepted before OK either, so a dialog that was never run gives nothing
    // too.
    if (result() != QDialog::Accepted) return std::nullopt;
    return connectionText();
}

void DataLinkPrompt::providerChosen() {
    const Provider provider = fields().provider;
    const QVector<Field>& used = dataLinkFieldsOf(provider);
    // Hiding a row takes its label along, and for the file row the browse button; the text typed
    // there returns when the user switches back.
    for (Field field : allFields())
        form_->setRowVisible(rows_.value(static_cast<int>(field)), used.contains(field));
    // A Firebird database is named by its file on the server, the others by their name.
    if (auto* label = qobject_cast<QLabel*>(form_->labelForField(txtDatabase_)))
        label->setText(provider == Provider::Firebird ? QStringLiteral("&Database file:")
                                                      : QStringLiteral("&Database:"));
    // A placeholder is not text: fields().port stays empty until the user types, and the default
    // is never written out.
    txtPort_->setPlaceholderText(defaultPort(provider));
    adjustSize();
}

void DataLinkPrompt::browseFile() {
    const QString current = txtFile_->text().trimmed();
    // Starts in the folder of the file already named: on Windows "C:\data\shop.mdb" opens
    // "C:/data".
    const QString start = current.isEmpty()
                              ? QString()
                              : QFileInfo(QDir::fromNativeSeparators(current)).absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Select Database File"), start,
        QStringLiteral(
            "Database files (*.mdb *.accdb *.dat *.db *.sqlite *.sqlite3);;All files (*)"));
    // Cancel gives an empty name, and the box then keeps what it held.
    if (!chosen.isEmpty()) txtFile_->setText(QDir::toNativeSeparators(chosen));
}

void DataLinkPrompt::testConnection() {
    const QString text = connectionText();
    // Carried out of the inner block so that the message appears after the normal pointer is back.
    std::optional<db::Error> failure;
    {
        BusyCursor busy;
        // Other exception types pass on to the caller, with the pointer still restored on the way.
        try {
            db::openUnpooled(text);  // the returned connection closes as soon as it is released
        } catch (const db::Error& error) {
            failure = error;
        }
    }
    if (failure)
        prompts_.message(dataLinkErrorMessage(*failure), Prompts::Icon::Critical);
    else
        prompts_.message(QStringLiteral("Test connection succeeded."), Prompts::Icon::Information);
}

}  // namespace qz7::ui
