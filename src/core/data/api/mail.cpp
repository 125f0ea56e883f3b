/*
 * Gives each mail record its JSON field list: every Schema<T>::Fields calls the visitor v once per
 * member, with the key that member is written and read under, in a fixed order. The API_RECORD
 * lines below name each of these types. Only the three request bodies are also marked API_BODY,
 * and those are the types request.cpp passes to withBody for the mail endpoints.
 */
#include "core/data/api/mail.h"

#include "core/data/api/body.h"
#include "core/data/api/codec.ipp"

namespace core::data::api {

namespace codec {

// The strings are the JSON keys, so renaming a member leaves them as they are, while editing a
// string changes the key read and written.
template <>
struct Schema<MailBasicResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("DeliveredAt", r.DeliveredAt);
    v("SenderName", r.SenderName);
    v("Subject", r.Subject);
    v("Content", r.Content);
    v("IsAgainstPayment", r.IsAgainstPayment);
    v("IsRead", r.IsRead);
    v("MoneyAmount", r.MoneyAmount);
    v("PaymentAmount", r.PaymentAmount);
    v("HaveAttachments", r.HaveAttachments);
  }
};

template <>
struct Schema<MailAttachmentResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ItemName", r.ItemName);
    v("Amount", r.Amount);
  }
};

template <>
struct Schema<MailSendBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Receiver", r.Receiver);
    v("Subject", r.Subject);
    v("Content", r.Content);
  }
};

template <>
struct Schema<MailAttachment> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ItemID", r.ItemID);
    v("Amount", r.Amount);
  }
};

template <>
struct Schema<MailWithAttachmentsBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    // Visits the inherited Receiver, Subject and Content through MailSendBody's own schema first,
    // so an edit there changes this body's keys too.
    Schema<MailSendBody>::Fields(v, AsBase<MailSendBody>(r));
    v("IsAgainstPayment", r.IsAgainstPayment);
    v("PaymentAmount", r.PaymentAmount);
    v("MoneyAmount", r.MoneyAmount);
    v("Items", r.Items);
  }
};

template <>
struct Schema<MailSetReadBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("IsRead", r.IsRead);
  }
};

}  // namespace codec

API_RECORD(MailBasicResponse)
API_RECORD(MailAttachmentResponse)
API_RECORD(MailSendBody)
API_BODY(MailSendBody)
API_RECORD(MailAttachment)
API_RECORD(MailWithAttachmentsBody)
API_BODY(MailWithAttachmentsBody)
API_RECORD(MailSetReadBody)
API_BODY(MailSetReadBody)

}  // namespace core::data::api
