#include "ClientRoad.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "budgetdetail/DetailFields.h"
#include "budgetdetail/DetailFilter.h"
#include "budgetlist/HeaderFields.h"
#include "module/ServerPackets.h"

namespace benchserver {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// From /proc/self/status, in kB.
long statusKb(const std::string& key) {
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
void resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

std::size_t packetBytes(const rpc::Value& reply, std::size_t* parts) {
  std::size_t bytes = 0;
  for (const rpc::Value& element : reply.asArray()) {
    if (element.kind() == rpc::Value::Kind::Bytes) {
      bytes += element.asBytes().size();
      ++*parts;
      continue;
    }
    for (const rpc::Value& part : element.asArray()) {
      bytes += part.asBytes().size();
      ++*parts;
    }
  }
  return bytes;
}

}  // namespace

ScreenRecords::ScreenRecords() {
  const ore02900::FieldDecls decls[] = {ore02900::OrcaEventoFields(), ore02900::ItemOrcaEvenFields(),
                                        ore02900::TotalGrupoFields(),  ore02900::TotalOpcaoFields(),
                                        ore02900::TotalOrcaFields(),   ore02900::ItMaoObraFields(),
                                        ore02900::ObsExtOrcaEvFields(), ore02900::ObsIntOrcaEvFields()};
  for (const auto& d : decls) {
    records_.push_back(std::make_unique<vcl::TClientDataSet>());
    ore02900::CriaCampos(*records_.back(), d);
  }
}

RoadFigures ScreenRecords::load(rpc::Client& client, std::vector<rpc::Value> args) {
  RoadFigures f;
  // The previous list goes first, as on the screen's reload; what is left of it is not this load's.
  for (auto& r : records_) r->Close();
  malloc_trim(0);
  const long before = statusKb("VmRSS:");
  resetPeak();
  const auto start = Clock::now();
  rpc::Value reply = client.call("GetOrcaEvento", std::move(args));
  f.callMs = msSince(start);
  f.bytes = packetBytes(reply, &f.parts);
  std::vector<vcl::TClientDataSet*> destinations;
  for (auto& r : records_) destinations.push_back(r.get());
  ore02900::CarregaPacotes(destinations, ore02900::PacotesDe(std::move(reply), destinations.size()));
  for (auto& r : records_) f.rows += static_cast<std::size_t>(r->RecordCount());
  vcl::TClientDataSet& headers = *records_[0];
  vcl::TClientDataSet& items = *records_[1];
  if (!headers.IsEmpty()) {
    items.SetFilter(ore02900::FiltroDetalhe(headers.FieldByName("NRORCAEVENTO")->AsString(),
                                            headers.FieldByName("NRSEQORCAEVE")->AsString()));
    items.SetFiltered(true);
  }
  f.ms = msSince(start);
  f.peakMB = double(statusKb("VmHWM:") - before) / 1e3;
  return f;
}

}  // namespace benchserver
