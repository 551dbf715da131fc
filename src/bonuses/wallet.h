#pragma once
// The coin wallet ("CointsPrefs") and the one way coins are spent: the new
// wallet and what was bought go to the store in one transaction.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/field_codec.h"

namespace cc {

inline constexpr const char* kWalletKey = "CointsPrefs";
inline constexpr int kWalletMax = 999999999;

int readWallet();

// A price in coins as scene data sets it; 0 or less stops the load, naming the object.
struct CoinPrice {
    int value = 0;
};

template <>
struct FieldCodec<CoinPrice> {
    static void read(CoinPrice& v, const nlohmann::json& j, LoadContext& c);
};

struct Purchase {
    bool paid = false;
    int walletBefore = 0;
    int walletAfter = 0;  // unclamped, as the market keeps it
};

// Takes `price` coins and writes `bought` with the new wallet, all or nothing.
// Nothing is written when the wallet holds less than the price.
Purchase payFor(int price, const std::vector<std::pair<std::string, int>>& bought);

}  // namespace cc
