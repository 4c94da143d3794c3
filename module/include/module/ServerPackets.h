#pragma once
// Where the server's replies go: a reply's payload is a data packet assigned whole to a record, or an
// array of packets the caller spreads over its records.
#include <vector>

#include "rpc/Value.h"

namespace vcl {
class TClientDataSet;
}

namespace ore02900 {

// Replaces the record's content by the packet; a filter set on the record stays in force.
void CarregaPacote(vcl::TClientDataSet& cds, const rpc::Value& pacote);

// Loads packet i into record i, in order, once every packet has been read.
void CarregaPacotes(const std::vector<vcl::TClientDataSet*>& destinos, const rpc::Value::Array& pacotes);

// The elements of a reply that must be an array of `n` packets; a reply of another shape is an error
// with a text that says so, before any record is touched.
const rpc::Value::Array& PacotesDe(const rpc::Value& reply, std::size_t n);

}  // namespace ore02900
