#include "engine/platform/attribution_sdk.h"

#include "engine/base/log.h"

namespace engine {

AttributionSdk& AttributionSdk::Main() {
    static AttributionSdk instance;
    return instance;
}

void AttributionSdk::SetDeveloperKey(std::string key) { _developerKey = std::move(key); }

void AttributionSdk::SetAppId(std::string appId) {
    _appId = std::move(appId);
    Log::Info("attribution: app id " + _appId);
}

void AttributionSdk::GetConversionData(std::string receiverObjectName) {
    _receiver = std::move(receiverObjectName);
    Log::Info("attribution: conversion data for " + _receiver + " (none on this platform)");
}

void AttributionSdk::SetPushSenderNumber(std::string number) { _pushSender = std::move(number); }

void AttributionSdk::Init(std::string developerKey) {
    _developerKey = std::move(developerKey);
    _started = true;
    Log::Info("attribution: started");
}

}  // namespace engine
