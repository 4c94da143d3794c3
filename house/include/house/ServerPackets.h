#pragma once
// Where the server's replies go: a reply's payload is a data packet assigned whole to a record, or an
// array of record sets the caller spreads over its records. A large record set comes in parts: its
// element is then an array of packets, each a slice of its rows in order.
#include <vector>

#include "rpc/Value.h"

namespace vcl {
class TClientDataSet;
}

namespace house {

// Replaces the record's content by the packet; a filter set on the record stays in force.
void CarregaPacote(vcl::TClientDataSet& cds, const rpc::Value& pacote);

// Loads record set i into record i, in order, once every record set has been read. The packets' bytes
// are moved out of `pacotes` and read in place, so the records hold them without a copy.
void CarregaPacotes(const std::vector<vcl::TClientDataSet*>& destinos, rpc::Value::Array&& pacotes);

// The elements of a reply that must be an array of `n` record sets, each one packet or a non-empty array
// of packets; a reply of another shape is an error with a text that says so, before any record is
// touched.
rpc::Value::Array PacotesDe(rpc::Value&& reply, std::size_t n);

}  // namespace house
