/*
 * Fetches the executions of the current budget from the server into cdsHistoricoExec and shows
 * them in the report screen, or a message when there are none.
 */
#include "execution/Historico.h"

#include "execution/ExecucaoRegras.h"
#include "execution/Execucao.h"
#include "execution/RegistrosExecucao.h"
#include "execution/RelatorioResultado.h"
#include "house/ShowAvi.h"
#include "house/TMessages.h"
#include "house/TNetConnection.h"
#include "module/ServerPackets.h"
#include "toolkit/ui/Dialogs.h"

namespace ore02900 {

void MostraHistorico(const ContextoExecucao& c) {
  const std::string filial = c.OrcaEvento.FieldByName("CDFILIAL")->AsString();
  const std::string numero = c.OrcaEvento.FieldByName("NRORCAEVENTO")->AsString();
  {
    // The inner block ends the animation before the report or the message box opens, also when the
    // server call throws.
    house::TShowAviScope animacao(c.Animacao, house::aviAguarde);
    CarregaPacote(*c.Registros.cdsHistoricoExec,
                  house::CheckResultServ(c.Net.Call("GetExecOrca", {filial, numero}), true, 0));
  }
  if (!RelataResultado(*c.Registros.cdsHistoricoExec, Formata(c.Msg.Msg("HIST_EXEC"), numero)))
    vcl::MessageDlg(Formata(c.Msg.Msg("HIST_VAZIO"), numero), vcl::TMsgDlgType::mtInformation, vcl::mbOK);
}

}  // namespace ore02900
