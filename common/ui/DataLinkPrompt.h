#pragma once

#include <QDialog>
#include <QHash>
#include <optional>

#include "DataLinkText.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qz7::ui {

class Prompts;

// The dialog that composes a connection text: the user picks a provider, fills the boxes that
// provider needs and may test the connection before taking the text with OK. Messages (the test
// result) go through the Prompts it is given; the file browser is part of the dialog itself.
class DataLinkPrompt : public QDialog {
    Q_OBJECT

public:
    DataLinkPrompt(Prompts& prompts, const QString& programTitle, QWidget* parent = nullptr);

    // Shows the dialog modally: the composed text after OK, nothing after Cancel or closing.
    static std::optional<QString> ask(Prompts& prompts, const QString& programTitle,
                                      QWidget* parent = nullptr);

    DataLinkFields fields() const;
    void setFields(const DataLinkFields& fields);
    QString connectionText() const { return dataLinkText(fields()); }

    // The text once the dialog was accepted, else nothing.
    std::optional<QString> answer() const;

    // Opens the composed connection on its own (never a pooled one) and closes it again, then
    // reports success or the error.
    void testConnection();

    // OK takes the text only when it names a data source; else it says which box is empty.
    void accept() override;

private:
    void providerChosen();
    void browseFile();
    QLineEdit* box(DataLinkField field) const;
    QLineEdit* addBox(DataLinkField field, const QString& objectName, const QString& label,
                      QWidget* row = nullptr);

    Prompts& prompts_;
    QFormLayout* form_;
    QComboBox* cboProvider_;
    QLineEdit* txtFile_;
    QPushButton* cmdBrowse_;
    QLineEdit* txtServer_;
    QLineEdit* txtPort_;
    QLineEdit* txtDatabase_;
    QLineEdit* txtUser_;
    QLineEdit* txtPassword_;
    QLineEdit* txtDsn_;
    QPushButton* cmdTest_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    // The widget that forms each field's row of the form (the file row holds box and button).
    QHash<int, QWidget*> rows_;
};

}  // namespace qz7::ui
