#pragma once
// What the library reads once from the local database and keeps until the connection is dropped.
namespace house::detail {
void clearLocalCaches();
}
