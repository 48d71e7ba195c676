// Power-fail hooks of the flash module: the emulated chip never loses power.
#include "flashstore/FlashModule.h"

namespace flashstore {

void CFlashModule::PWR_Initialize() { uchPowerFail = 0; }
void CFlashModule::PWR_Check4Failure() {}
void CFlashModule::PWR_FailIsr() {}

}  // namespace flashstore
