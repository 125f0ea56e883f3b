/*
 * Gives the location, travel and NPC records their JSON keys and adds the one lookup
 * LocationResponse offers. Feature records reuse LocationInfoResponse's schema for Code, Name and
 * Description and add IsAction. A location holds three info records and a list of features, and
 * each direct route holds three whole locations. HaveFeature searches the decoded Features, so it
 * only knows what the last FromJson filled in.
 */
#include "core/data/api/world.h"

#include "core/data/api/body.h"
#include "core/data/api/codec.ipp"

namespace core::data::api {

namespace codec {

template <>
struct Schema<LocationInfoResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Code", r.Code);
    v("Name", r.Name);
    v("Description", r.Description);
  }
};

template <>
struct Schema<LocationFeatureResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    // Base keys come first, so a feature's JSON carries the same three keys as a biome, plus
    // IsAction.
    Schema<LocationInfoResponse>::Fields(v, AsBase<LocationInfoResponse>(r));
    v("IsAction", r.IsAction);
  }
};

template <>
struct Schema<LocationResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Name", r.Name);
    v("Description", r.Description);
    v("LongDescription", r.LongDescription);
    v("Biome", r.Biome);
    v("Type", r.Type);
    v("Continent", r.Continent);
    v("Features", r.Features);
  }
};

template <>
struct Schema<TravelResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("FromLocation", r.FromLocation);
    v("ToLocation", r.ToLocation);
    v("DestLocation", r.DestLocation);
    v("Duration", r.Duration);
    v("Price", r.Price);
    v("RequiredLocationFeature", r.RequiredLocationFeature);
  }
};

template <>
struct Schema<TravelRelayResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("DestLocation", r.DestLocation);
    v("Duration", r.Duration);
    v("Price", r.Price);
  }
};

// TravelStartBody and TravelRelayStartBody are the two bodies here. Both are marked API_BODY and
// are sent by request.cpp's TravelStart and TravelRelayStart.
template <>
struct Schema<TravelStartBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("TravelID", r.TravelID);
  }
};

template <>
struct Schema<TravelRelayStartBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("DestLocationID", r.DestLocationID);
  }
};

template <>
struct Schema<NpcResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("FirstName", r.FirstName);
    v("LastName", r.LastName);
    v("Name", r.Name);
    v("RaceName", r.RaceName);
    v("Description", r.Description);
  }
};

template <>
struct Schema<NpcDialogResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Dialog", r.Dialog);
  }
};

}  // namespace codec

// A linear scan that stops at the first feature with an equal Code. An empty Features gives false,
// and an empty code matches only a feature whose Code is empty.
bool LocationResponse::HaveFeature(std::string_view code) const {
  for (const auto& feature : Features) {
    if (feature.Code == code) return true;
  }
  return false;
}

API_RECORD(LocationInfoResponse)
API_RECORD(LocationFeatureResponse)
API_RECORD(LocationResponse)
API_RECORD(TravelResponse)
API_RECORD(TravelRelayResponse)
API_RECORD(TravelStartBody)
API_BODY(TravelStartBody)
API_RECORD(TravelRelayStartBody)
API_BODY(TravelRelayStartBody)
API_RECORD(NpcResponse)
API_RECORD(NpcDialogResponse)

}  // namespace core::data::api
