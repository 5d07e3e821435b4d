#pragma once
// The voucher window of payments, receipts, contras and journals.
namespace hv {

// Reopens the voucher whose key is in OpenRecordID in the voucher window, in update mode.
void LoadPaymentForUpdate();

}  // namespace hv
