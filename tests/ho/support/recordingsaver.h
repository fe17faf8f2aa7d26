// A chapter save that writes down what the chapter asks of it, in order, and passes each call on
// to the save it wraps (none: the calls stop here).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/chaptersaver.h"

class TRecordingSaver : public TChapterSaver {
public:
    explicit TRecordingSaver(std::vector<std::string>* calls, std::unique_ptr<TChapterSaver> inner = nullptr)
        : mCalls(calls), mInner(std::move(inner)) {}

    void RegisterScripts() override {
        mCalls->push_back("RegisterScripts");
        if (mInner) mInner->RegisterScripts();
    }
    void Load() override {
        mCalls->push_back("Load");
        if (mInner) mInner->Load();
    }
    void CorrectSceneBeforeSendingToGui(TScene* room) override {
        mCalls->push_back("CorrectScene");
        if (mInner) mInner->CorrectSceneBeforeSendingToGui(room);
    }
    void SaveAll() override {
        mCalls->push_back("SaveAll");
        if (mInner) mInner->SaveAll();
    }
    void FlushAll() override {
        mCalls->push_back("FlushAll");
        if (mInner) mInner->FlushAll();
    }

    TChapterSaver* GetInner() const { return mInner.get(); }

private:
    std::vector<std::string>* mCalls;
    std::unique_ptr<TChapterSaver> mInner;
};
