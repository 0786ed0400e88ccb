#pragma once

// The vendor's texts and web addresses, in one place. The addresses sit under the reserved
// ".example" domain: no real third party is ever contacted.
namespace Vendor {

inline constexpr char kWebAddressText[] = "www.skyward-goods.example";
inline constexpr char kHomePageUrl[] = "https://www.skyward-goods.example/";
inline constexpr char kIndexPageUrl[] = "https://www.skyward-goods.example/index.html";
inline constexpr char kShopName[] = "Skyward Goods";

}  // namespace Vendor
