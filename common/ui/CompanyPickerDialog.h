#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qz7::ui {

// The company picker: lists TDTSID and TDTSName of the company register in config.dat and gives
// the TDTSID chosen (OK or a double-click on a row), or 0 when the user chose none. A register
// that cannot be read is said inside the dialog (the file named, never the password); the dialog
// then only offers Cancel, and the window that opened it stays usable.
class CompanyPickerDialog : public QDialog {
    Q_OBJECT

public:
    CompanyPickerDialog(const QString& programTitle, const QString& configConnectionText, QWidget* parent = nullptr);

    // Shows the dialog modally and gives the chosen TDTSID, 0 for none.
    static int pick(const QString& programTitle, const QString& configConnectionText, QWidget* parent = nullptr);

    // The TDTSID of the selected row once the dialog was accepted, else 0.
    int chosenId() const;

private:
    void fill(const QString& configConnectionText);
    void chooseSelected();

    QTreeWidget* lstCompany_;
    QLabel* lblProblem_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    int chosen_ = 0;
};

}  // namespace qz7::ui
