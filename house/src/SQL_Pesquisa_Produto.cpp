#include "house/SQL_Pesquisa_Produto.h"

#include "house/DBPict.h"
#include "house/TADOIBQuery.h"

namespace house {

std::string SQL_Pesquisa_Produto(const std::string& branch, const std::string& labour, TADOIBQuery* query, bool open) {
  if (!query) return {};
  // Products the branch makes or supplies (a department of the branch answers for them), active, on the
  // last level of the tree: the ones a budget item can hold.
  std::vector<std::string> sql = {
      "SELECT P.CDPRODUTO, P.CDARVPROD, P.NMPRODUTO",
      "FROM PRODUTO P",
      "WHERE P.IDATIVOPROD = 'S'",
      "  AND P.CDNVPRODUTO = :P_CDNVPRODUTO",
      "  AND EXISTS (SELECT 1 FROM PRODDEPTO D",
      "              WHERE D.CDPRODUTO = P.CDPRODUTO AND D.CDFILIAL = :P_CDFILIAL)",
  };
  if (labour == "S" || labour == "N") sql.push_back("  AND P.IDPRODMOBRA = :P_IDPRODMOBRA");
  sql.push_back("ORDER BY P.CDARVPROD");

  query->Close();
  query->SQL = sql;
  query->SQL_SQLITE.clear();
  query->SQL_POSTGRESQL.clear();
  query->ParamByName("P_CDNVPRODUTO").SetAsInteger(DBPictObj(0).GetTtNiveis());
  query->ParamByName("P_CDFILIAL").SetAsString(branch);
  if (query->HasParam("P_IDPRODMOBRA")) query->ParamByName("P_IDPRODMOBRA").SetAsString(labour);
  if (open) query->Open();
  return "Produtos da filial " + branch;
}

}  // namespace house
