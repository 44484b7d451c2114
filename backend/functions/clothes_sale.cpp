/*
 * Sells one spare costume. The refusals all come before the first change, so a refused sale leaves
 * the record as it was; a successful one takes the unit and then pays for it.
 */
#include "backend/functions/clothes_sale.h"

#include "backend/rules/record_ops.h"
#include "backend/rules/request_fields.h"

namespace backend {
namespace {
constexpr int kVALUE_SHOP_SELL_CLOTHES = 30020;
}

Outcome sellClothes(CallContext& ctx, const Value& request) {
    auto code = intField(request, "ITEM_CODE");
    if (!code)
        return fail(error::kMALFORMED);
    if (ctx.tables().itemType(*code) != ItemType::Clothes || !ctx.tables().isCostume(*code))
        return fail(error::kNOT_FOUND, *code);
    // The last unit is never sold, and neither is the costume being worn.
    if (itemQty(ctx, *code) < 2)
        return fail(error::kNOT_ENOUGH, *code);
    if (ctx.m_Record.value("CLOTHES_INDEX", 0) == *code)
        return fail(error::kINVALID_STATE, *code);
    const ShopRow* row = ctx.tables().shop(*code);
    // A missing shop row and a payment code of 0 both fall back to gems.
    const int currency = row && row->m_Payment.m_Code != 0 ? row->m_Payment.m_Code : kITEM_GEM;
    const int price = ctx.tables().value(kVALUE_SHOP_SELL_CLOTHES);
    chargeItem(ctx, *code, 1, "costume sale");
    // With a price of zero or less nothing is granted, yet the unit is still charged.
    if (price > 0)
        grantItem(ctx, currency, price, "costume sale " + std::to_string(*code), false);
    return std::nullopt;
}

}  // namespace backend
