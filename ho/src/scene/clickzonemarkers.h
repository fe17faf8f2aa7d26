// The debugging markers a room or a zoom window lays over its click zones: a translucent red
// box per rectangle zone on a marker layer, and a tinted copy under each alpha zone's sprite.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <memory>

class TClickZone;
class TSprite;

class TClickZoneMarkers {
public:
    // A new marker layer (layer 999) for the zones, added to parent.
    static boost::shared_ptr<TSprite> Make(std::list<std::unique_ptr<TClickZone>> const& zones,
                                           boost::shared_ptr<TSprite> const& parent);
    // Takes the layer down and empties the pointer; the tinted copies under alpha zones'
    // sprites go too, so that showing the markers again does not stack more of them.
    static void Remove(boost::shared_ptr<TSprite>& layer,
                       std::list<std::unique_ptr<TClickZone>> const& zones);
};
