#pragma once

#include <QStringList>

#include "TestServers.h"

namespace qz7::test {

// A small sales schema in a test server's dialect, every name quoted so it keeps its case:
//   Zone (ZoneCode)           <- Customer.CustZone          fk_cust_zone
//   Customer (CustNo, serial) <- OrderHead.OrdCust          fk_order_cust
//   OrderHead (OrdBranch, OrdNo) <- OrderLine (LineBranch, LineOrdNo)            fk_line_head
//   OrderLine (LineBranch, LineOrdNo, LineNo) <- itself (.., LineParentNo)       fk_line_parent
//   ZONE (ZoneFlag): a second table, with its own primary key, whose name differs from Zone
//     only in case
//   Cust's Note ("Note No", Say "Hi"): names with a blank and quotes
// Customer has defaults of every kind (text 'N/A', text with a quote, integer, decimal, boolean,
// current date and timestamp, none), NOT NULL, the unique key uq_cust_code and the index
// ix_cust_name; OrderLine the composite index ix_line_item. Views read views:
// VZoneCount <- VZoneCust <- VCustomer <- Customer, and Note's View reads Cust's Note.
// Alphabetical order puts every table before the tables it refers to.
QStringList salesSchema(Server server);

}  // namespace qz7::test
