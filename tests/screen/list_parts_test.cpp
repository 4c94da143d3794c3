// The list load against a server that cuts every record set into parts of very few rows: the screen
// holds the same records as when each record set comes whole.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "toolkit/data/TClientDataSet.h"

namespace screen_test {
namespace {

class ScreenListInParts : public ScreenTest {
 protected:
  // The fixture's server gives way to one over the same database that sends parts of `rows` rows.
  void PartesDe(std::size_t rows) {
    servidor->start([rows](oreserver::ServerOptions& o) { o.listPartRows = rows; });
  }

  // What each of the eight records of the list holds.
  std::vector<vcl::DataPacket> Registros() const {
    std::vector<vcl::DataPacket> out;
    for (vcl::TClientDataSet* cds :
         {tela->cdsOrcaEvento.get(), tela->cdsItemOrcaEven.get(), tela->cdsTotalGrupo.get(), tela->cdsTotalOpcao.get(),
          tela->cdsTotalOrca.get(), tela->cdsItMaoObra.get(), tela->cdsObsExtOrcaEv.get(), tela->cdsObsIntOrcaEv.get()})
      out.push_back(cds->Data());
    return out;
  }
};

TEST_F(ScreenListInParts, EveryRecordHoldsWhatItHoldsWhenTheRecordSetsComeWhole) {
  Abre();
  CarregaLista();
  const std::vector<vcl::DataPacket> inteiros = Registros();
  ASSERT_GT(tela->cdsItemOrcaEven->RecordCount(), 0);
  FechaTela();

  for (const std::size_t rows : {1, 2, 3}) {
    SCOPED_TRACE(rows);
    PartesDe(rows);
    Abre();
    CarregaLista();
    EXPECT_EQ(Registros(), inteiros);
    FechaTela();
  }
}

}  // namespace
}  // namespace screen_test
