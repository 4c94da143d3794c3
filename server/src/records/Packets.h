#pragma once
// A filled record as the data packet a reply carries (a MessagePack bin value).
#include "rpc/Value.h"
#include "toolkit/data/ColumnStore.h"

namespace oreserver::records {

rpc::Value packetOf(vcl::TColumnStore rows);

}  // namespace oreserver::records
