#pragma once

// The vendor's texts and web addresses, in one place. The addresses sit under the reserved
// ".example" domain: no real third party is ever contacted.
namespace Vendor {

inline constexpr char kWebAddressText[] = "www.skyward-goods.example";
inline constexpr char kHomePageUrl[] = "https://www.skyward-goods.example/";
inline constexpr char kIndexPageUrl[] = "https://www.skyward-goods.example/index.html";
inline constexpr char kShopName[] = "Skyward Goods";

// Splash window texts.
inline constexpr char kAdvertisingText[] =
    "Telescopes, binoculars and star atlases for every observer of the night sky";
inline constexpr char kVisitText[] = "Visit our website now";
inline constexpr char kHistoryText[] =
    "Selenara began as a notebook of lunar features kept at the eyepiece and grew into a map "
    "of the Moon you can point at.";
inline constexpr char kCreditsText[] =
    "Lunar maps and pictures rendered from public-domain terrain and albedo data.";

}  // namespace Vendor
