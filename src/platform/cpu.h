#pragma once

namespace tarvello {

// The processor runs AVX2 code (asked once): the line scans, the search and
// the UTF-8 check take their wide paths only then.
bool cpu_has_avx2();

}  // namespace tarvello
