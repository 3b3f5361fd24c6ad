-- The database delivered with the program. No column aliases the rowid: the stores select it
-- under the name "rowid". The indexes only speed up paging and the expiry counts. The two sort
-- indexes of each domain list also hold the prefix and the suffix, which every page filter tests,
-- so a page far down the list skips the rows before it in the index without reading them. An owned
-- domain is one row per account and domain id: the synchronisation relies on it.
CREATE TABLE my_domain_name(domain_name_id INTEGER, domain_name TEXT, prefix TEXT, suffix TEXT,
  status TEXT, registrant_organization TEXT, registrant_name TEXT, registration_date TEXT,
  expiration_date TEXT, template TEXT, my_group TEXT, name_server TEXT, is_regist_remind TEXT,
  is_auto_renew TEXT, name_remarks TEXT, varnel_id TEXT, record_update_time TEXT);
CREATE INDEX my_domain_name_expiration ON my_domain_name(expiration_date, prefix, suffix);
CREATE INDEX my_domain_name_domain ON my_domain_name(domain_name, prefix, suffix);
CREATE INDEX my_domain_name_id ON my_domain_name(domain_name_id);
CREATE UNIQUE INDEX my_domain_name_account_id ON my_domain_name(varnel_id, domain_name_id);

CREATE TABLE other(domain_name TEXT, prefix TEXT, suffix TEXT, registrant_status TEXT,
  registration_date TEXT, expiration_date TEXT, sponsoring_registrar TEXT,
  registrant_organization TEXT, registrant_name TEXT, administrative_email TEXT, status TEXT,
  name_server TEXT);
CREATE INDEX other_expiration ON other(expiration_date, prefix, suffix);
CREATE INDEX other_domain ON other(domain_name, prefix, suffix);

CREATE TABLE account_info(varnel_id TEXT, password BLOB, update_time TEXT,
  synchronization_time TEXT);

CREATE TABLE system_setup(setup_key TEXT, setup_value TEXT);
INSERT INTO system_setup(setup_key, setup_value) VALUES
  ('auto_check_update', '1'),
  ('auto_run', '0'),
  ('expire_remind', '1'),
  ('remind_begin_days', '30'),
  ('remind_interval_time', '4'),
  ('login_id', '');

CREATE TABLE statistics_use_info(item TEXT, times INTEGER);
INSERT INTO statistics_use_info(item, times) VALUES
  ('setup_times', 0),
  ('use_times', 0),
  ('make_domain', 0),
  ('whois_search', 0),
  ('see_my_domain', 0),
  ('syn_my_domain', 0),
  ('search_my_domain', 0),
  ('whois_research', 0),
  ('see_other_domain', 0),
  ('search_other_domain', 0),
  ('auto_parse_domain', 0),
  ('custom_parse_domain', 0),
  ('expire_remind', 0),
  ('use_help', 0),
  ('software_update', 0);

CREATE TABLE statistics_id_info(type TEXT, varnel_id TEXT, date_time TEXT);

