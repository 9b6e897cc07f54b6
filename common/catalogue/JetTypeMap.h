#pragma once

#include <QString>
#include <QVariant>

namespace qz7::catalogue {

struct JetAdoType {
    int adoType;         // ADO data-type code
    qint64 definedSize;  // characters for text, bytes of the value for the others
};

// The ADO type and size of a Jet column (type as JetFile.h numbers it, size as stored: text
// sizes are characters on Jet 3 and bytes on Jet 4). The table is in JetTypeMap.cpp.
JetAdoType jetAdoType(int jetType, int storedSize, bool jet3);

// A column's DefaultValue property as the value it stands for, the way ADO reports Jet defaults:
//   (none)                      -> empty text
//   "N/A", 'N/A', ="N/A"        -> N/A (doubled quotes undone)
//   0, =0, -1.5                 -> the number (qlonglong or double)
//   Yes/No, True/False, On/Off  -> 1 / 0 on Boolean columns (adoType 11)
//   anything else (Now(), Date(), #1/1/2000#) -> the expression as written, without a leading "="
QVariant jetDefaultValue(const QString& expression, int adoType);

}  // namespace qz7::catalogue
