// Watches one playing instance of an ambience element: when its sound ends, the element drops
// the instance (and this notifier with it).
#pragma once

#include "core/base/str.h"
#include "core/sound/soundcallback.h"

class TAmbientElement;

class TAmbientSoundDeadNotifier : public TSoundCallBack {
public:
    TAmbientSoundDeadNotifier(unsigned int id, str elementName, str streamName, TAmbientElement* element)
        : mId(id), mElementName(elementName), mStreamName(streamName), mElement(element) {}

    // Deletes this notifier through the element: nothing may follow the call.
    void OnComplete(boost::shared_ptr<TSoundInstance> instance, boost::shared_ptr<TSound> next) override;

private:
    unsigned int mId;
    str mElementName;
    str mStreamName;
    // The element that owns this notifier: it outlives it.
    TAmbientElement* mElement;
};
