/*
 * Times one list load, from the remote call to eight filled data sets, and reports the rows, bytes
 * and peak memory that go with it. The constructor creates the data sets empty and notes the
 * resident memory as a baseline, which load takes off the peak it has measured. The records keep
 * the order of the declarations, and load relies on it: record 0 holds the headers and record 1
 * their items.
 */
#include "ClientRoad.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "budgetdetail/DetailFields.h"
#include "budgetdetail/DetailFilter.h"
#include "budgetlist/HeaderFields.h"
#include "house/ConjuntosEmPartes.h"

namespace benchserver {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// From /proc/self/status, in kB.
long statusKb(const std::string& key) {
  // Goes word by word, so the key must carry its colon, as in "VmRSS:"; the word after it is the
  // number. A key that is not found gives 0.
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == key) {
      long kb = 0;
      status >> kb;
      return kb;
    }
  }
  return 0;
}

// Starts the peak of resident memory over from what is resident now.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

ScreenRecords::ScreenRecords() {
  const ore02900::FieldDecls decls[] = {ore02900::OrcaEventoFields(),   ore02900::ItemOrcaEvenFields(),
                                        ore02900::TotalGrupoFields(),   ore02900::TotalOpcaoFields(),
                                        ore02900::TotalOrcaFields(),    ore02900::ItMaoObraFields(),
                                        ore02900::ObsExtOrcaEvFields(), ore02900::ObsIntOrcaEvFields()};
  for (const auto& d : decls) {
    records_.push_back(std::make_unique<vcl::TClientDataSet>());
    ore02900::CriaCampos(*records_.back(), d);
  }
  // Hands freed heap pages back to the system first, so the baseline does not count what creating
  // the fields left behind.
  malloc_trim(0);
  emptyKb_ = statusKb("VmRSS:");
}

RoadFigures ScreenRecords::load(rpc::Client& client, std::vector<rpc::Value> args) {
  RoadFigures f;
  // Without this VmHWM would still show the highest point of an earlier load.
  resetPeak();
  const auto start = Clock::now();
  house::TConjuntosEmPartes received(records_.size());
  rpc::Value reply = client.call("GetOrcaEvento", std::move(args), received.Parte());
  f.callMs = msSince(start);
  received.Completa(std::move(reply));
  std::vector<vcl::TClientDataSet*> destinations;
  for (auto& r : records_) destinations.push_back(r.get());
  received.Carrega(destinations);
  vcl::TClientDataSet& headers = *records_[0];
  vcl::TClientDataSet& items = *records_[1];
  // An empty list has no first budget to take the key from.
  if (!headers.IsEmpty()) {
    items.SetFilter(ore02900::FiltroDetalhe(headers.FieldByName("NRORCAEVENTO")->AsString(),
                                            headers.FieldByName("NRSEQORCAEVE")->AsString()));
    items.SetFiltered(true);
  }
  // The clock stops before the rows are counted below, so that pass is not part of the time.
  f.ms = msSince(start);
  f.peakMB = double(statusKb("VmHWM:") - emptyKb_) / 1e3;
  f.parts = received.Partes();
  f.bytes = received.Bytes();
  // Counted without the key filter, which stays on the items as it does on the screen.
  items.SetFiltered(false);
  for (auto& r : records_) f.rows += static_cast<std::size_t>(r->RecordCount());
  items.SetFiltered(true);
  return f;
}

}  // namespace benchserver
