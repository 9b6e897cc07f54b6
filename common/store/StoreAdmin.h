#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace qz7::store {

// Administration of the store files of one program folder: create, check, re-key. The functions
// print nothing; their results say what happened to each store. No text holds a password.

enum class StoreStatus {
    Ok,          // opens with the password
    Missing,     // no file of that name in the folder
    Unreadable,  // wrong password, not a store, or damaged
    Created,
    Kept,  // existed already and was left as it was
    Rekeyed,
};

struct StoreReport {
    QString file;  // the store's name as the toolset spells it
    QString path;  // the file in the folder, in its own spelling when it exists
    StoreStatus status = StoreStatus::Missing;
    int tables = 0;  // for Ok: tables and views in the store
    int views = 0;
    QString detail;  // for Unreadable: why it does not open
};

struct StoreAdminResult {
    bool ok = false;
    QString error;         // what stopped the work when ok is false
    QStringList existing;  // initStores without keepExisting: the stores that are in the way
    QStringList missing;   // rekeyStores: the stores that are not there
    std::vector<StoreReport> stores;
};

struct RekeyResult : StoreAdminResult {
    bool passwordSaved = false;  // qz7.ini holds the new password
    bool environmentOverrides =
        false;  // QZ7_STORE_PASSWORD is set: the administrator must change it
    bool unfinished = false;  // the change was cut short; recoverInterruptedRekey finishes it
    // Values enciphered with the store password that did not decipher with the old one and were
    // left as they were ("task 3 of QZ7Alerter.dat"): they must be entered again.
    QStringList unreadableValues;
};

// Creates every store file, encrypted with the password, with its tables and views and, with
// sample, the sample rows. Without keepExisting nothing is created when any store exists; with it
// only the missing ones are. Either every store to be made is created or none is.
StoreAdminResult initStores(const QString& folder, const QString& password, bool sample,
                            bool keepExisting);

// Opens every store with the password and reports each one; ok when every store opens.
StoreAdminResult checkStores(const QString& folder, const QString& password);

// Re-encrypts every store with the new password in one step, the values the stores keep
// enciphered with the store password (see StorePasswordValues.h) enciphered anew with it: either all stores take the new
// password or all keep the old one, byte for byte. Then records the new password in qz7.ini,
// unless QZ7_STORE_PASSWORD overrides it. The change is recorded in a journal beside the stores and
// every old file is kept until the settings name the new password, so that a change cut short at
// any point is finished or undone by recoverInterruptedRekey. Refuses while a change is recorded.
RekeyResult rekeyStores(const QString& folder, const QString& oldPassword,
                        const QString& newPassword);

}  // namespace qz7::store
