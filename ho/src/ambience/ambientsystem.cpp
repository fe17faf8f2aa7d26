/*
 * Owns the loaded ambiences and steers them by name. LoadAmbient adds a stream, InitAmbient
 * attaches it to the stream task that SetGameWindow made, and PlayAmbient starts it. The task
 * belongs to the window and holds plain pointers to the streams, so it must let go of them before
 * they are destroyed. Several streams may share a name, and calls by name reach each of them.
 */
#include "ambience/ambientsystem.h"

#include "ambience/ambientelement.h"
#include "ambience/ambientinireader.h"
#include "ambience/ambientstream.h"
#include "ambience/streamtask.h"
#include "core/window/modalwindow.h"

TAmbientSystem* TAmbientSystem::mInstance = nullptr;

TAmbientSystem* TAmbientSystem::GetInstance() {
    if (!mInstance) mInstance = new TAmbientSystem();
    return mInstance;
}

void TAmbientSystem::Shutdown() {
    TAmbientSystem* system = mInstance;
    // Cleared before the delete, so a stream task destroyed meanwhile finds no system to report
    // to.
    mInstance = nullptr;
    delete system;
}

TAmbientSystem::~TAmbientSystem() {
    // A stream task still in a window's list must not tick the streams that go now.
    if (mStreamTask) mStreamTask->ClearStreams();
    mStreamTask = nullptr;
    mStreams.clear();
}

std::list<str>* TAmbientSystem::LoadAmbient(str fileName, str) {
    TAmbientINIReader reader;
    std::unique_ptr<TAmbientStream> stream = reader.LoadINI(fileName);
    if (!stream) return nullptr;
    auto* names = new std::list<str>();
    // The names are taken before the move, which leaves stream null.
    for (auto const& element : stream->GetElements()) names->push_back(element->GetName());
    mStreams.push_back(std::move(stream));
    return names;
}

void TAmbientSystem::AddStream(std::unique_ptr<TAmbientStream> stream) {
    if (stream) mStreams.push_back(std::move(stream));
}

void TAmbientSystem::SetGameWindow(TModalWindow* window) {
    mGameWindow = window;
    if (!window) return;
    // The newest task takes over. An older one destroyed later sees that it is no longer the
    // current one and leaves the ambiences alone.
    mStreamTask = new TStreamTask(window->GetClock());
    window->AdoptTask(mStreamTask);
}

void TAmbientSystem::InitAmbient(str name) {
    if (!mStreamTask) return;
    for (auto& stream : mStreams) {
        if (stream->GetName() != name) continue;
        mStreamTask->AddStream(stream.get());
        stream->InitStream();
    }
}

void TAmbientSystem::PlayAmbient(str name) {
    for (auto& stream : mStreams) {
        if (stream->GetName() == name) {
            stream->PlayStream();
        } else {
            // A name that matches no stream therefore silences them all.
            stream->StopStream();
        }
    }
}

void TAmbientSystem::PauseAllAmbient(bool pause) {
    for (auto& stream : mStreams) {
        for (auto const& element : stream->GetElements()) element->Pause(pause);
    }
}

void TAmbientSystem::KillAmbientElementByID(unsigned int id, str elementName, str streamName) {
    for (auto& stream : mStreams) {
        if (stream->GetName() != streamName) continue;
        for (auto const& element : stream->GetElements()) {
            if (element->GetName() == elementName) element->KillByID(id);
        }
    }
}

void TAmbientSystem::KillAllAmbient() {
    if (mStreamTask) mStreamTask->ClearStreams();
    mStreams.clear();
}

void TAmbientSystem::DeleteRef() {
    for (auto& stream : mStreams) {
        // DeleteStream clears the flag, so a second call passes over streams already dropped.
        if (stream->IsInitialised()) stream->DeleteStream();
    }
}
