#pragma once

// The public price API's answers: the price of 1 ETH, and of 1 US dollar.
namespace Vantor {

struct ETHcost {
    float BTC = 0;
    float USD = 0;
    float EUR = 0;
};

struct USDcost {
    float ETH = 0;
};

}  // namespace Vantor
