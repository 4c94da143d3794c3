#pragma once
// The product search of the filter dialogs.
#include <string>

namespace house {

class TADOIBQuery;

// Prepares `query` to list the products sold in `branch`: active products on the last level of the
// product tree, the labour products when `labour` is "S" (only the others when it is "N", all of them
// when it is empty), ordered by tree code; the statement takes the branch and the tree's level count as
// the parameters P_CDFILIAL and P_CDNVPRODUTO, which the query's BeforeOpen may set, and are set here.
// With `open` the query is reopened on the new statement. Gives the caption's second part:
// "Filial <branch>" (the restriction the operator should see under the list's title).
std::string SQL_Pesquisa_Produto(const std::string& branch, const std::string& labour, TADOIBQuery* query, bool open);

}  // namespace house
