#pragma once

namespace tessaro {

// The resource store reads the pinyin table and the WHOIS rules through loaders that their
// modules provide; every program registers them before the store's first use.
void RegisterResourceLoaders();

}  // namespace tessaro
