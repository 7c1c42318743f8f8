/*
 * Collects the subject of a certificate and turns it into one server function call, for either a
 * certificate or a certificate request. The flag given to the constructor fixes which of the two
 * it is, and with it the title, the function name and the error prefix. toDialog() fills the
 * country combo and the map from name to code in one pass, and callText() uses that map to send
 * the code of the shown name. preAccept() runs the call through the certificates window, and its
 * result decides whether the dialog may close.
 */
#include "SslCertificatesNewDlg.h"

#include "DBTable.h"
#include "DBUtil.h"
#include "SslCertificatesWnd.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// One row of the country table, pointing at string literals, so nothing has to be freed. A null
// code marks the end, and the loops below stop there without knowing the size. Names must be
// unique, because the chosen name is the key by which the code is found: of two equal names, the
// later code would replace the earlier one.
struct Country
{
    const char *code;
    const char *name;
};

// The countries offered, sorted by name; the code of the chosen one is sent.
const Country UT_COUNTRIES[] = {
    {"AF", "Afghanistan"},
    {"AL", "Albania"},
    {"DZ", "Algeria"},
    {"AS", "American Samoa"},
    {"AD", "Andorra"},
    {"AO", "Angola"},
    {"AI", "Anguilla"},
    {"AQ", "Antarctica"},
    {"AG", "Antigua and Barbuda"},
    {"AR", "Argentina"},
    {"AM", "Armenia"},
    {"AW", "Aruba"},
    {"AU", "Australia"},
    {"AT", "Austria"},
    {"AZ", "Azerbaijan"},
    {"BS", "Bahamas"},
    {"BH", "Bahrain"},
    {"BD", "Bangladesh"},
    {"BB", "Barbados"},
    {"BY", "Belarus"},
    {"BE", "Belgium"},
    {"BZ", "Belize"},
    {"BJ", "Benin"},
    {"BM", "Bermuda"},
    {"BT", "Bhutan"},
    {"BO", "Bolivia"},
    {"BA", "Bosnia-Herzegovina"},
    {"BW", "Botswana"},
    {"BV", "Bouvet Island"},
    {"BR", "Brazil"},
    {"IO", "British Indian Ocean Territory"},
    {"BN", "Brunei Darussalam"},
    {"BG", "Bulgaria"},
    {"BF", "Burkina Faso"},
    {"BI", "Burundi"},
    {"KH", "Cambodia"},
    {"CM", "Cameroon"},
    {"CA", "Canada"},
    {"CV", "Cape Verde"},
    {"KY", "Cayman Islands"},
    {"CF", "Central African Republic"},
    {"TD", "Chad"},
    {"CL", "Chile"},
    {"CN", "China"},
    {"CX", "Christmas Island"},
    {"CC", "Cocos (Keeling) Islands"},
    {"CO", "Colombia"},
    {"KM", "Comoros"},
    {"CG", "Congo"},
    {"CK", "Cook Islands"},
    {"CR", "Costa Rica"},
    {"CI", "Cote D'Ivoire"},
    {"HR", "Croatia"},
    {"CU", "Cuba"},
    {"CY", "Cyprus"},
    {"CZ", "Czech Republic"},
    {"DK", "Denmark"},
    {"DJ", "Djibouti"},
    {"DM", "Dominica"},
    {"DO", "Dominican Republic"},
    {"TP", "East Timor"},
    {"EC", "Ecuador"},
    {"EG", "Egypt"},
    {"SV", "El Salvador"},
    {"GQ", "Equatorial Guinea"},
    {"EE", "Estonia"},
    {"ET", "Ethiopia"},
    {"FO", "Faeroe Islands"},
    {"FK", "Falkland Islands (Malvinas)"},
    {"FJ", "Fiji"},
    {"FI", "Finland"},
    {"FR", "France"},
    {"GF", "French Guiana"},
    {"PF", "French Polynesia"},
    {"TF", "French Southern Territories"},
    {"GA", "Gabon"},
    {"GM", "Gambia"},
    {"GE", "Georgia"},
    {"DE", "Germany"},
    {"GH", "Ghana"},
    {"GI", "Gibraltar"},
    {"GR", "Greece"},
    {"GL", "Greenland"},
    {"GD", "Grenada"},
    {"GP", "Guadeloupe"},
    {"GU", "Guam"},
    {"GT", "Guatemala"},
    {"GG", "Guernsey, C.I."},
    {"GN", "Guinea"},
    {"GW", "Guinea-Bissau"},
    {"GY", "Guyana"},
    {"HT", "Haiti"},
    {"HM", "Heard and McDonald Islands"},
    {"HN", "Honduras"},
    {"HK", "Hong Kong"},
    {"HU", "Hungary"},
    {"IS", "Iceland"},
    {"IN", "India"},
    {"ID", "Indonesia"},
    {"IR", "Iran (Islamic Republic of)"},
    {"IQ", "Iraq"},
    {"IE", "Ireland"},
    {"IM", "Isle of Man"},
    {"IL", "Israel"},
    {"IT", "Italy"},
    {"JM", "Jamaica"},
    {"JP", "Japan"},
    {"JE", "Jersey, C.I."},
    {"JO", "Jordan"},
    {"KZ", "Kazakhstan"},
    {"KE", "Kenya"},
    {"KI", "Kiribati"},
    {"KP", "Korea, Dem. People's Rep of"},
    {"KR", "Korea, Republic of"},
    {"KW", "Kuwait"},
    {"KG", "Kyrgyzstan"},
    {"LA", "Lao Peoples Democratic Republic"},
    {"LV", "Latvia"},
    {"LB", "Lebanon"},
    {"LS", "Lesotho"},
    {"LR", "Liberia"},
    {"LY", "Libyan Arab Jamahiriya"},
    {"LI", "Liechtenstein"},
    {"LT", "Lithuania"},
    {"LU", "Luxembourg"},
    {"MO", "Macao"},
    {"MK", "Macedonia, former Yugoslavia Rep."},
    {"MG", "Madagascar"},
    {"MW", "Malawi"},
    {"MY", "Malaysia"},
    {"MV", "Maldives"},
    {"ML", "Mali"},
    {"MT", "Malta"},
    {"MH", "Marshall Islands"},
    {"MQ", "Martinique"},
    {"MR", "Mauritania"},
    {"MU", "Mauritius"},
    {"MX", "Mexico"},
    {"FM", "Micronesia, Fed. States of"},
    {"MD", "Moldova, Republic of"},
    {"MC", "Monaco"},
    {"MN", "Mongolia"},
    {"MS", "Montserrat"},
    {"MA", "Morocco"},
    {"MZ", "Mozambique"},
    {"MM", "Myanmar"},
    {"NA", "Namibia"},
    {"NR", "Nauru"},
    {"NP", "Nepal"},
    {"NL", "Netherlands"},
    {"AN", "Netherlands Antilles"},
    {"NT", "Neutral Zone (Saudi/Iraq)"},
    {"NC", "New Caledonia"},
    {"NZ", "New Zealand"},
    {"NI", "Nicaragua"},
    {"NE", "Niger"},
    {"NG", "Nigeria"},
    {"NU", "Niue"},
    {"NF", "Norfolk Island"},
    {"MP", "Northern Mariana Islands"},
    {"NO", "Norway"},
    {"OM", "Oman"},
    {"PK", "Pakistan"},
    {"PW", "Palau"},
    {"PA", "Panama"},
    {"PZ", "Panama Canal Zone"},
    {"PG", "Papua New Guinea"},
    {"PY", "Paraguay"},
    {"PE", "Peru"},
    {"PH", "Philippines"},
    {"PN", "Pitcairn"},
    {"PL", "Poland"},
    {"PT", "Portugal"},
    {"PR", "Puerto Rico"},
    {"QA", "Qatar"},
    {"RE", "Reunion"},
    {"RO", "Romania"},
    {"RU", "Russian Federation"},
    {"RW", "Rwanda"},
    {"KN", "Saint Kitts and Nevis"},
    {"LC", "Saint Lucia"},
    {"WS", "Samoa"},
    {"SM", "San Marino"},
    {"ST", "Sao Tome and Principe"},
    {"SA", "Saudi Arabia"},
    {"SN", "Senegal"},
    {"SP", "Serbia"},
    {"SC", "Seychelles"},
    {"SL", "Sierra Leone"},
    {"SG", "Singapore"},
    {"SK", "Slovakia"},
    {"SI", "Slovenia"},
    {"SB", "Solomon Islands"},
    {"SO", "Somalia"},
    {"ZA", "South Africa"},
    {"ES", "Spain"},
    {"LK", "Sri Lanka"},
    {"SH", "St. Helena"},
    {"PM", "St. Pierre and Miquelon"},
    {"VC", "St. Vincent and the Grenadines"},
    {"SD", "Sudan"},
    {"SR", "Suriname"},
    {"SJ", "Svalbard and Jan Mayen Islands"},
    {"SZ", "Swaziland"},
    {"SE", "Sweden"},
    {"CH", "Switzerland"},
    {"SY", "Syrian Arab Republic"},
    {"TW", "Taiwan"},
    {"TJ", "Tajikistan"},
    {"TZ", "Tanzania, United Republic of"},
    {"TA", "Tatarstan"},
    {"TH", "Thailand"},
    {"TG", "Togo"},
    {"TK", "Tokelau"},
    {"TO", "Tonga"},
    {"TT", "Trinidad and Tobago"},
    {"TN", "Tunisia"},
    {"TR", "Turkey"},
    {"TM", "Turkmenistan"},
    {"TC", "Turks and Caicos Islands"},
    {"TV", "Tuvalu"},
    {"UM", "U.S.Minor Outlying Islands"},
    {"UG", "Uganda"},
    {"UA", "Ukraine"},
    {"AE", "United Arab Emirates"},
    {"GB", "United Kingdom"},
    {"US", "United States"},
    {"UY", "Uruguay"},
    {"UZ", "Uzbekistan"},
    {"VU", "Vanuatu"},
    {"VA", "Vatican City State"},
    {"VE", "Venezuela"},
    {"VN", "Viet Nam"},
    {"VG", "Virgin Islands (British)"},
    {"VI", "Virgin Islands, U.S."},
    {"WF", "Wallis and Futuna Islands"},
    {"EH", "Western Sahara"},
    {"YE", "Yemen"},
    {"YU", "Yugoslavia"},
    {"ZR", "Zaire"},
    {"ZM", "Zambia"},
    {"ZW", "Zimbabwe"},
    {nullptr, nullptr},
};

} // namespace

// The window is the dialog's parent and also runs the finished call, so it is kept under its own
// type as well.
SslCertificatesNewDlg::SslCertificatesNewDlg(SslCertificatesWnd *wnd, bool request)
    : VDialog<TSslCertificatesNewDlg>(wnd, nullptr, true, vDialogFlags)
    , m_request(request)
    , m_certWnd(wnd)
{
    // Only a request changes the title; for a certificate the form's own title stays.
    if (m_request)
        setWindowTitle(tr("New Certificate Request"));
    // "=" and "/" would break the one-line form of the subject.
    auto *validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^=/]*")), this);
    // One validator, owned by the dialog, serves all five fields, since setValidator() does not
    // take ownership. It accepts an empty text, so the required host name is checked separately in
    // preAccept(). A unit typed as "R/D" would otherwise end at the slash, and "D" would look like
    // the start of the next part. The casts give the braced list a single element type, without
    // which the loop could not deduce it.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(m_edHostname), static_cast<QLineEdit *>(m_edOrgName),
                            static_cast<QLineEdit *>(m_edOrgUnit), static_cast<QLineEdit *>(m_edCity),
                            static_cast<QLineEdit *>(m_edState)})
        edit->setValidator(validator);
}

int SslCertificatesNewDlg::countryCount()
{
    int n = 0;
    // The closing row is not counted: the loop stops on it, and its index equals the number of
    // countries before it.
    while (UT_COUNTRIES[n].code)
        ++n;
    return n;
}

bool SslCertificatesNewDlg::toDialog()
{
    // The combo and the map are emptied together, so a second call neither doubles the entries nor
    // leaves the two out of step.
    m_cboCountry->clear();
    m_countryCodes.clear();
    // The table index also serves as the combo index, because the combo starts empty and each row
    // adds one entry in table order. Should the table hold no "US", 0 would select the first
    // country.
    int us = 0;
    for (int i = 0; UT_COUNTRIES[i].code; ++i) {
        const QString name = QLatin1String(UT_COUNTRIES[i].name);
        m_cboCountry->addItem(name);
        // The combo holds just the name; this map leads back from it to the code, for example from
        // "Germany" to "DE".
        m_countryCodes.insert(name, QLatin1String(UT_COUNTRIES[i].code));
        // Compares the characters; "==" on the two pointers would compare addresses.
        if (qstrcmp(UT_COUNTRIES[i].code, "US") == 0)
            us = i;
    }
    // The combo is only ever widened: a minimum already larger than the computed width is kept.
    m_cboCountry->setMinimumWidth(std::max(m_cboCountry->minimumWidth(), gComboWidth(m_cboCountry)));
    // Selected after the loop, when the entry is sure to exist.
    m_cboCountry->setCurrentIndex(us);
    // The dialog grows with the widened combo: its layout sets the minimum
    // when it is shown (the one fixed while the form was built is too small).
    setMinimumSize(0, 0);
    return true;
}

// Builds the call from the present field contents without changing anything.
QString SslCertificatesNewDlg::callText() const
{
    // A text that is not in the map gives an empty code. toDialog() must have run first, as it is
    // what fills the map.
    const QString country = m_countryCodes.value(m_cboCountry->currentText());
    // The arguments go by position: host name, unit, organization, city, state, country code. The
    // unit comes before the organization here, while the constructor lists them the other way
    // round, so this order must not be adapted to that one. With a request and "United States"
    // chosen, the function is "CreateCertificateReq" and its last argument "US".
    return SslCertificatesWnd::functionCall(
        m_request ? QStringLiteral("CreateCertificateReq") : QStringLiteral("CreateCertificate"),
        {m_edHostname->text(), m_edOrgUnit->text(), m_edOrgName->text(), m_edCity->text(), m_edState->text(), country});
}

// Runs before the dialog closes; false keeps it open with everything typed so far.
bool SslCertificatesNewDlg::preAccept()
{
    // The host name is the one field that must be filled. The others may be empty and are then
    // sent as empty arguments. The test comes before the call, so no server function runs for an
    // incomplete form.
    if (m_edHostname->text().isEmpty()) {
        warningMessage(tr("Fill the required fields, please"));
        return false;
    }
    // The table lives on the stack and is passed by address, so it is valid only until this method
    // returns.
    DBTable call(db(), callText(), SslCertificatesWnd::certificateColumns(), false, true);
    // Each case has its own complete sentence, so that both can be translated as a whole.
    const QString prefix = m_request ? tr("<nobr>Certificate request generation failed:<br></nobr>")
                                     : tr("<nobr>Certificate generation failed:<br></nobr>");
    // A result of zero keeps the dialog open, so the entries can be corrected and sent again.
    return m_certWnd->runFunction(&call, prefix) != 0;
}
