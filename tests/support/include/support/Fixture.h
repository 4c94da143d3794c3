#pragma once
// The small fixture every suite (server, house, screen) works on. Its content is part of those suites'
// expectations: add to it only in ways that change no existing row, count or result.
//
// makeFixture() creates the schema and fills it with:
//
// Places: country 1058 Brasil; states SP, RJ, MG; municipalities SP/5030 São Paulo, SP/0950 Campinas,
//   RJ/0455 Rio de Janeiro, RJ/0330 Niterói, MG/0620 Belo Horizonte.
// Branches: 0001 "Buffet Central" (São Paulo), 0002 "Buffet Campinas", 0003 "Buffet Rio",
//   0004 "Buffet Belo Horizonte".
// Operators: OPER1 "Operador de Teste", password kPassword, granted 0001, 0002 and 0003 (not 0004);
//   OPER2 "Segundo Operador", password kOtherPassword, granted 0004 only; DIGIT "Digitadora Ana", the
//   typist of every budget, without a password (cannot log in).
// Sellers: 0001 Ana Paula, 0002 Carlos Lima, 0003 Marina D'Ávila (an apostrophe in the name).
// Clients (digits only, valid check digits): 1001 Maria Silva, CPF 52998224725, principal address in
//   São Paulo; 1002 Formaturas Brasil, CNPJ 11222333000181, principal address in Campinas plus a
//   delivery address in Rio; 1003 João D'Ávila, CPF 11144477735, principal address in Rio; 1004 Eventos
//   Sem Sede, CNPJ 45723174000110, only a delivery address (so it is absent from the client search).
// Service types 001 Buffet completo, 002 Coquetel, 003 Locação de salão. Event types 001 Casamento,
//   002 Formatura, 003 Aniversário, 004 Corporativo. School USP; courses 0001 Medicina, 0002 Direito.
//   Payment modes 01 À vista, 02 Entrada + 3 parcelas. Price lists 01 Tabela 2027 (items),
//   02 Tabela Mão de Obra 2027 (labour).
// Product tree: 3 levels of 2, 2 and 3 digits (mask 99.99.999). Sold products (level 3, CDPRODUTO):
//   10001 Coxinha de frango 0101001, 10002 Empada de palmito 0101002, 10003 Brigadeiro 0102001,
//   10004 Bolo de casamento 0102002, 10005 Refrigerante 2L 0201001, 10006 Pão de queijo 0101003 (no
//   department in any branch); labour 20001 Garçom 0301001, 20002 Cozinheiro 0301002,
//   20003 Recepcionista 0301003. Departments 001 Cozinha (P), 002 Confeitaria (P), 003 Almoxarifado
//   (M), 004 Equipe de Salão (S).
// Halls: 001 Salão Cristal and 002 Espaço Jardim (branch 0001), 003 Salão Imperial (0003).
// Execution parameters: IDGERREQEXECORE "P", CDPBASEITEM "01", IDTPPRODPEDOREV "O", IDORIGPRUNITORE "O".
// Order parameters: 0001 requires an operation type and has "01"; 0002 requires one and has none;
//   0004 requires none; 0003 has no row (its orders fail with N_PARAM_PED|0003). The three rows have
//   series "1", default client 1004 for new clients, entry kind "E", default payment mode 01 and
//   prices from the budget ("O"). Expedition cost type "F" in 0001, 0002 and 0004 (none in 0003).
//
// Budgets (number/sequence, status, event type, client, event date):
//   0001 0000000001/00 "3" Casamento, 1001, 2027-03-20 19:30, valid to 2027-02-28, 150 guests (130+20),
//        4.5 h, hall address; 3 items (10 x 85.00 option 01 group 001; 5 x 120.00 discount 20.00
//        option 01 group 002; 2 x 10.00 discount 1.50 surcharge 0.25 option 02 group 003 = 18.75),
//        labour in teams 01 (20001 x10 charged 1500.00, 20003 x2 charged 300.00) and 02 (20002 x3
//        charged 600.00), hall 001 booked "A", external note and internal notes for 001 and 002.
//   0001 0000000002/00 "3" Formatura, 1002, seller 0002, school USP course 0001, 2027-12-15 21:00, 400 guests,
//        title "Formatura 50% Medicina_USP 'Turma A'"; 2 items; hall 002 reserved "R".
//   0001 0000000002/01 "3" its amendment: 450 guests, 3 items.
//   0001 0000000003/00 "4" Aniversário, 1003, seller 0003, 2027-05-10 16:00; 1 item; already executed by
//        production: order 0001/0000000001 with its item and production order 0000000001/1.
//   0001 0000000004/00 "5" Corporativo, 1002, 2027-06-01 12:00; 1 item; executed by materials.
//   0001 0000000005/00 "1" Aniversário, new client "Cliente Novo 100% 'Especial'_Teste" (no CDCLIENTE,
//        address in ORCANOVOCLIE), 2027-04-01 20:00; no items, labour, halls or notes.
//   0001 0000000006/00 "2" Casamento, 1001, 2027-09-09 18:00; 1 item of 10006 (no department).
//   0001 0000000007/00 "6", 0000000008/00 "7", 0000000009/00 "8": Aniversário, 1003, one item each.
//   0001 0000000010/00 "3" Corporativo, 1004, seller 0002, service 002, 2027-03-20 08:00 (same day as
//        budget 1), valid to 2027-03-10, title "Café da manhã; DROP TABLE ORCAEVENTO; --", cortesia,
//        second client 1001; 1 item.
//   0002 0000000001/00 "3" Casamento, 1001, 2027-08-08 19:00 (same number as in branch 0001); 1 item.
//   0003 0000000001/00 "3" Casamento, 1003, 2027-10-10 19:00; 1 item.
//   0004 0000000001/00 "3" Casamento, 1001, 2027-11-11 19:00; 1 item (branch not granted to OPER1).
// 14 budgets in all, 11 of them in branch 0001 (every status "1" to "8" among them). Every budget:
// seller 0001, service 001, 100 guests (90 + 10), 5 h and the client's address unless said; typist DIGIT,
// price lists 01 (items) and 02 (labour), payment mode 01, type "N" unless said, delivery address
// Avenida Paulista, 1000 in São Paulo, entered 2026-11-10 10:00.
#include <string>
#include <string_view>

namespace db {
class Connection;
}

namespace support {

inline constexpr std::string_view kOperator = "OPER1";
inline constexpr std::string_view kPassword = "senha-teste-1";
inline constexpr std::string_view kOtherOperator = "OPER2";
inline constexpr std::string_view kOtherPassword = "outra-senha-2";
inline constexpr std::string_view kTypist = "DIGIT";

inline constexpr std::string_view kBranch = "0001";                 // granted, full order parameters
inline constexpr std::string_view kBranchNoOperationType = "0002";  // granted, operation type missing
inline constexpr std::string_view kBranchNoOrderParams = "0003";    // granted, no order parameters
inline constexpr std::string_view kBranchNotGranted = "0004";       // not granted to kOperator

// Creates the schema and the content above in the empty database.
void makeFixture(db::Connection& db);
// The same on a database given by URL.
void makeFixture(const std::string& url);
// A fresh SQLite database holding the content above; its URL. Throws when no database can be made.
std::string freshFixture();

}  // namespace support
