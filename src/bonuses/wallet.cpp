/*
 * Reads the coin wallet, checks prices as scene data is loaded, and pays for purchases. payFor
 * starts from the clamped wallet, refuses what it cannot cover, and otherwise stores the result
 * and adds the coins taken to CoinsSpent.
 */
#include "bonuses/wallet.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "bonuses/bonus_market.h"
#include "platform/core/game_object.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace cc {

// Clamped on each read, so a negative or oversized stored number does not reach the price test.
int readWallet() { return std::clamp(prefs().getInt(kWalletKey), 0, kWalletMax); }

void FieldCodec<CoinPrice>::read(CoinPrice& v, const nlohmann::json& j, LoadContext& c) {
    v.value = detail::readInt(j, c);
    if (v.value <= 0) {
        GameObject* o = c.currentObject();
        c.fail("the price of \"" + (o ? o->name() : std::string("?")) + "\" is " + std::to_string(v.value) +
               "; a price is a positive number of coins");
    }
}

Purchase payFor(int price, const std::vector<std::pair<std::string, int>>& bought) {
    Purchase p;
    p.walletBefore = readWallet();
    if (price <= 0) {
        // The loader refuses such prices; one made in code is our own fault, and nothing is given away.
        spdlog::error("Market: refused a purchase at {} coins", price);
        return p;
    }
    // Both refusals leave walletAfter at 0, so a caller must look at paid before using it.
    if (p.walletBefore < price) return p;
    p.walletAfter = p.walletBefore - price;
    // The wallet is appended to a copy of the caller's list: 500 coins and a price of 120 add an
    // entry of 380.
    std::vector<std::pair<std::string, int>> writes = bought;
    writes.emplace_back(kWalletKey, std::clamp(p.walletAfter, 0, kWalletMax));
    prefs().setInts(writes);
    CoinsPoints::CoinsSpent = CoinsPoints::CoinsSpent + (p.walletBefore - std::clamp(p.walletAfter, 0, kWalletMax));
    p.paid = true;
    return p;
}

}  // namespace cc
