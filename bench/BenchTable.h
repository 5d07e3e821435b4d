#pragma once
// What bench/run needs besides the benchmarks: timing the ledger-cli peer, a message handler that
// answers no box (a box during a benchmark is reported and counted), and the table of a run.
#include <QString>

// Runs "ledger bal" on the journal `runs` times; writes the median wall time and the peak memory
// of the runs to `out` as JSON. 0 on success.
int timeLedgerPeer(const QString& journal, int runs, const QString& out);

// Prints the table of the results in `folder` (one JSON file per benchmark, peer.json, info.ini).
int printBenchTable(const QString& folder);

// Installs the handler: every box goes to stderr and is answered No / Cancel.
void installBenchMessages();
// The boxes shown since the last call.
int takeBenchMessages();
